#pragma once
// Shows or hides the ride's four touch buttons by the player's choice. Hiding
// sets an image's alpha to 0 and nothing else: its rectangle and its touch
// tests stay, so a touch on the spot still drives the bike (and, in auto mode,
// brings the buttons back). What input was seen last is kept for the whole run.

#include <unordered_map>
#include <vector>

#include "engine/screen_image.h"

class TouchButtonVisibility {
 public:
  /// Runs once a frame over the ride's buttons (null entries are skipped).
  void update(const std::vector<engine::ScreenImage*>& buttons);
  /// True when the buttons show this frame.
  bool shown() const { return shown_; }
  /// Forgets which input was seen last (tests).
  static void resetSeen();

 private:
  std::unordered_map<engine::ScreenImage*, float> hiddenAlpha_;  // the alpha each hidden image had
  bool shown_ = true;
};
