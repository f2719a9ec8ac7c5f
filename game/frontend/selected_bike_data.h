#pragma once
// The bike chosen on the bike page, handed to the level that starts next.
// The bike page itself comes with the front-end screens; the ride only reads this.

#include <string>

class selectedBikeData {
 public:
  /// Asset name of the bike to ride ("Playerbike1" … "Playerbike8"); empty means "Playerbike1".
  static inline std::string selectedbike;
  /// True while the menu is reached from the level-complete screen's next button.
  static inline bool cameFromLevelCompeter = false;
};
