#pragma once
// The display the game draws on: window mode, resolution, vertical sync and a
// frame cap, changed while the game runs. The window layer does the work; a
// headless run has a stand-in backend of its own that reports a fixed list of
// modes and records each change (the screen size follows it), so tests see
// exactly what a window would have been asked to do.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace engine {

/// How the game's window covers the display.
enum class WindowMode {
  Windowed,    ///< a window of the chosen size
  Fullscreen,  ///< exclusive fullscreen in the chosen display mode
  Borderless,  ///< a borderless window covering the desktop at its own resolution
};

/// "windowed", "fullscreen" or "borderless".
std::string_view windowModeName(WindowMode mode);
/// The WindowMode named `name` (exact lower-case spelling), or nullopt.
std::optional<WindowMode> parseWindowMode(std::string_view name);

/// A display resolution in pixels.
struct DisplayMode {
  int width = 0;   ///< pixels
  int height = 0;  ///< pixels
  bool operator==(const DisplayMode&) const = default;
};

/// Everything the display can be asked for.
struct DisplaySettings {
  WindowMode mode = WindowMode::Windowed;  ///< window mode
  int width = 1280;                        ///< window size or fullscreen mode width (pixels)
  int height = 720;                        ///< window size or fullscreen mode height (pixels)
  bool vsync = true;                       ///< wait for the vertical blank on every frame
  int frameCap = 0;                        ///< most frames per second (0: no cap of its own)
  bool operator==(const DisplaySettings&) const = default;
};

/// What carries out display changes (the window, or the headless stand-in).
class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  /// The display's modes, largest first.
  virtual std::vector<DisplayMode> modes() = 0;
  /// The desktop's own resolution (what borderless covers).
  virtual DisplayMode desktop() = 0;
  /// Carries out `settings`; an error (nothing changed) when the display refuses.
  virtual Result<void> apply(const DisplaySettings& settings) = 0;
};

/// The running game's display.
namespace Display {
/// The display's modes, largest first.
std::vector<DisplayMode> modes();
/// The desktop's resolution.
DisplayMode desktop();
/// The settings last applied (or those the game started with).
DisplaySettings current();
/// Applies `settings` at once; on error nothing changes and the error says why.
Result<void> apply(const DisplaySettings& settings);
/// Every successful apply of this run, in order (tests and the headless dump).
const std::vector<DisplaySettings>& history();
/// True when this run's command line chose the window (--width, --height, --fullscreen): stored choices wait.
bool chosenOnCommandLine();
/// Marks the display as chosen on the command line (the runner does, before the first scene).
void setChosenOnCommandLine(bool chosen);
/// Plugs in a backend (the window does at open; null: the headless stand-in). `started` is the state the
/// display is in now.
void setBackend(std::shared_ptr<DisplayBackend> backend, DisplaySettings started);
}  // namespace Display

}  // namespace engine
