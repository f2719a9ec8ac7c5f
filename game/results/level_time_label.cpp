#include "game/results/level_time_label.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/player_prefs.h"
#include "engine/scene_manager.h"
#include "engine/screen_text.h"
#include "game/ride/camer.h"
#include "game/ride/destination_check.h"
#include "game/state/game_enums.h"
#include "game/state/level_number.h"

using namespace engine;

void levelTimeLabel::Start() {
  auto* label = gameObject()->GetComponent<ScreenText>();
  if (!label) {
    Debug::LogError("levelTimeLabel on \"" + name() + "\": no screen text to write the time into");
    return;
  }
  // The timer counts down from 0, so the time taken is its absolute value.
  int seconds = std::abs(destinationCheck::totalSeconds);
  char buf[48];
  std::snprintf(buf, sizeof buf, "TIME %02d:%02d", seconds / 60, seconds % 60);
  label->text = buf;
  // A completed level unlocks the next one on the menu, as the results screen does.
  const int reached = destinationCheck::levelName.empty() ? camer::currentlevel + 1
                                                          : levelNumberOf(destinationCheck::levelName) + 1;
  if (reached > PlayerPrefs::GetInt(GameEnums::TotalUnlockedLevs)) PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, reached);
}

void levelTimeLabel::Update() {
  if (!(Input::GetKeyDown("Space") || Input::pointerDown())) return;
  // A finished level's save points no longer apply; ride on to the next level (after 15, the first).
  camer::savePoint1 = camer::savePoint2 = false;
  int next = camer::currentlevel >= 1 && camer::currentlevel < 15 ? camer::currentlevel + 1 : 1;
  SceneManager::LoadScene("TraxLevel-" + std::to_string(next));
}
