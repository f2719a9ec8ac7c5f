#pragma once
// The focus of a ride popup for keyboard and gamepad players: the menu's gold
// frame on one of the popup's buttons, moved by the arrows, the d-pad or the
// stick. Enter or A then presses that button as a tap at its centre would. The
// popup's own buttons are given afresh every frame, so a missing one is skipped.

#include <vector>

#include "engine/math.h"
#include "engine/screen_image.h"
#include "game/state/focus_frame.h"

class PopupFocus {
 public:
  /// Puts the focus back on button `index` (a popup that opens again starts there).
  void reset(int index) {
    index_ = index;
    keys_.settle();
  }
  /// Moves the focus by this frame's arrow, d-pad or stick push among `buttons` (nulls are skipped).
  void update(const std::vector<engine::ScreenImage*>& buttons);
  /// The focused button's index in the list update and draw get.
  int index() const { return index_; }
  /// The focused button of `buttons`, or null.
  engine::ScreenImage* focused(const std::vector<engine::ScreenImage*>& buttons) const;
  /// Draws the frame around the focused button (nothing over a promotional card).
  void draw(const std::vector<engine::ScreenImage*>& buttons) const;

 private:
  int index_ = 0;
  focusFrame::Keys keys_;
};
