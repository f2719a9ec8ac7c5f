#pragma once
// The results screen after levels 1 to 14 (scene "LevelComplete").

#include "game/results/results_screen.h"

class LevelComplete : public ResultsScreen<LevelComplete> {
 public:
  engine::Ref<engine::GameObject> lvlcomplete;  ///< root of the level-complete panel

  static constexpr bool kFinal = false;  ///< the next button slides in
  engine::GameObject* root() { return lvlcomplete.get(); }
};
