#pragma once
// The screen size: the window's, or the headless virtual screen's.

namespace engine {

/// The screen (window or headless virtual screen) in pixels.
namespace Screen {
/// Width in pixels.
int width();
/// Height in pixels.
int height();
/// Changes the screen size (window resize, --width/--height).
void setSize(int width, int height);
}  // namespace Screen

}  // namespace engine
