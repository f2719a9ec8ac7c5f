#pragma once
// The gold focus frame that keyboard and gamepad players follow on every screen
// with buttons (the menu's pages, the ride's popups), and the way its keys move
// it: the arrow keys, the d-pad, and the stick once per push past half way.

#include <string>
#include <vector>

#include "engine/math.h"

namespace focusFrame {

/// Draws the frame just outside `screenRect` (screen pixels, origin lower left); its bars are
/// max(3, 5 × W / 1280) pixels thick.
void draw(engine::Rect screenRect);

/// Of `rects` (screen pixels), the one nearest `from` in direction `dir` (a unit step along x or y),
/// preferring those straight ahead; `from` itself when none lies that way. Skipped: entries with
/// `usable[i]` false (when `usable` is not empty).
int step(const std::vector<engine::Rect>& rects, int from, engine::Vector2 dir,
         const std::vector<bool>& usable = {});

/// Reads this frame's focus moves for one screen; one per screen, since it remembers the stick.
class Keys {
 public:
  /// The direction asked for this frame ((0, 0) for none): Left, Right, Up or Down, the d-pad, or
  /// the stick crossing half way while no arrow key is held.
  engine::Vector2 direction();
  /// Takes the stick where it is now as already pushed: a screen that opens under a held stick
  /// (a lean held into a crash) moves its focus only on a new push.
  void settle();

 private:
  float stickX_ = 0, stickY_ = 0;  // the stick last frame
};

}  // namespace focusFrame
