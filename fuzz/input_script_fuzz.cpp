// Fuzz target: input script text through the parser, then played into an
// input system, and every event it produced written back in the recording
// format, which must parse again (a recording always replays).

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/debug.h"
#include "input/input_recorder.h"
#include "input/input_script.h"
#include "input/input_system.h"

namespace {

struct Recorder : engine::InputEventObserver {
  std::string text;
  void onInputEvent(const engine::InputEvent& e) override { text += engine::formatInputEvent(0, e) + "\n"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Debug::SetEcho(false), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto script = engine::InputScript::parse(text, "fuzz.input");
  if (!script) return 0;
  while (script->nextFrameTime()) {
  }
  Recorder recorder;
  engine::InputSystem input;
  input.setObserver(&recorder);
  // Images named with an odd length are on screen; the others are missing (an error line, play goes on).
  auto locate = [](std::string_view name) -> std::optional<engine::Rect> {
    if (name.size() % 2 == 0) return std::nullopt;
    return engine::Rect(static_cast<float>(name.size()), 10, 20, 30);
  };
  // Far past any script time: every line plays; later calls lift taps and holds, one change per frame.
  for (int frame = 0; frame < 8; ++frame) {
    script->apply(1e300 + frame, input, locate);
    input.update();
  }
  auto again = engine::InputScript::parse(recorder.text, "recorded.input");
  if (!again) {
    std::fprintf(stderr, "a recording did not parse: %s\n", again.error().c_str());
    std::abort();
  }
  engine::Debug::ClearLog();
  return 0;
}
