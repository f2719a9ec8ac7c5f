#include "engine/display.h"

#include <algorithm>

#include "core/context.h"
#include "engine/debug.h"
#include "engine/screen.h"

namespace engine {

// Windowed shares the final return, so a value outside the enum also reads "windowed".
std::string_view windowModeName(WindowMode mode) {
  switch (mode) {
    case WindowMode::Fullscreen:
      return "fullscreen";
    case WindowMode::Borderless:
      return "borderless";
    case WindowMode::Windowed:
      break;
  }
  return "windowed";
}

// Searches through windowModeName, so names and parsing cannot drift apart. The match is exact:
// "Fullscreen" with a capital gives nullopt. A new mode must be added to this list too.
std::optional<WindowMode> parseWindowMode(std::string_view name) {
  for (WindowMode m : {WindowMode::Windowed, WindowMode::Fullscreen, WindowMode::Borderless})
    if (windowModeName(m) == name) return m;
  return std::nullopt;
}

namespace {

// A run without a window: a desktop of common modes, where a change only moves the virtual screen.
class HeadlessDisplay final : public DisplayBackend {
 public:
  std::vector<DisplayMode> modes() override {
    return {{1920, 1080}, {1600, 900}, {1366, 768}, {1280, 720}, {1024, 768}, {800, 600}};
  }
  DisplayMode desktop() override { return {1920, 1080}; }
  // Borderless ignores the requested size and takes the desktop's; fullscreen needs an exact entry
  // in modes(). So 1000 x 700 succeeds windowed but fails in fullscreen.
  Result<void> apply(const DisplaySettings& s) override {
    if (s.mode == WindowMode::Borderless) {
      Screen::setSize(desktop().width, desktop().height);
      return {};
    }
    if (s.mode == WindowMode::Fullscreen) {
      auto all = modes();
      if (std::find(all.begin(), all.end(), DisplayMode{s.width, s.height}) == all.end())
        return Error{"the display has no mode " + std::to_string(s.width) + " x " + std::to_string(s.height)};
    }
    Screen::setSize(s.width, s.height);
    return {};
  }
};

// What one run knows of its display.
struct DisplayState final : ModuleState {
  std::shared_ptr<DisplayBackend> displayBackend;  // null: the headless stand-in
  DisplaySettings display;                         // the settings last applied
  std::vector<DisplaySettings> displayHistory;     // every successful apply
  bool displayFromCommandLine = false;             // --width, --height or --fullscreen given
};
DisplayState& displayState() { return context().module<DisplayState>(); }

DisplayBackend& backend() {
  DisplayState& st = displayState();
  if (!st.displayBackend) st.displayBackend = std::make_shared<HeadlessDisplay>();
  return *st.displayBackend;
}

}  // namespace

namespace Display {

std::vector<DisplayMode> modes() { return backend().modes(); }
DisplayMode desktop() { return backend().desktop(); }
DisplaySettings current() { return displayState().display; }
// The reference is to the live list: a later successful apply may reallocate it, so don't hold on
// to its elements.
const std::vector<DisplaySettings>& history() { return displayState().displayHistory; }

// Recording comes last, so a refused request leaves current() and history() as they were.
Result<void> apply(const DisplaySettings& s) {
  if (s.width < 16 || s.height < 16 || s.width > 16384 || s.height > 16384)
    return Error{"bad display size " + std::to_string(s.width) + " x " + std::to_string(s.height)};
  if (s.frameCap < 0 || s.frameCap > 1000) return Error{"bad frame cap " + std::to_string(s.frameCap)};
  if (auto r = backend().apply(s); !r) return r;
  DisplayState& st = displayState();
  st.display = s;
  st.displayHistory.push_back(s);
  Debug::Log("display: " + std::string(windowModeName(s.mode)) + " " + std::to_string(s.width) + " x " +
             std::to_string(s.height) + ", vsync " + (s.vsync ? "on" : "off") + ", frame cap " +
             (s.frameCap > 0 ? std::to_string(s.frameCap) : std::string("none")));
  return {};
}

bool chosenOnCommandLine() { return displayState().displayFromCommandLine; }
void setChosenOnCommandLine(bool chosen) { displayState().displayFromCommandLine = chosen; }

void setBackend(std::shared_ptr<DisplayBackend> b, DisplaySettings started) {
  DisplayState& st = displayState();
  st.displayBackend = std::move(b);
  st.display = started;
}

}  // namespace Display

}  // namespace engine
