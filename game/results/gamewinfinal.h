#pragma once
// The results screen after the last level (scene "gameWin"): the level-complete
// screen's twin, whose next button stays where the scene puts it and which tests a
// few more images on a tap. Its statics are its own.

#include "game/results/results_screen.h"

class gamewinfinal : public ResultsScreen<gamewinfinal> {
 public:
  engine::Ref<engine::GameObject> gamewin;  ///< root of the game-win panel

  static constexpr bool kFinal = true;  ///< no entrance for the next button; more images tested on a tap
  engine::GameObject* root() { return gamewin.get(); }
};
