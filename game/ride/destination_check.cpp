/*
 * Ends the level once a wheel enters the trigger: OnTriggerEnter reports the crossing to the log
 * and the sounds, then finishLevel waits, stores the time and picks the results scene.
 */
#include "game/ride/destination_check.h"

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "game/audio/ride_sounds.h"
#include "game/bests/ride_log.h"
#include "game/ride/camer.h"
#include "game/state/level_number.h"

using namespace engine;

void destinationCheck::Start() {
  levelName = SceneManager::GetActiveScene().name;
  levelNumber = levelNumberOf(levelName);
}

void destinationCheck::OnTriggerEnter(Collider* other) {
  if (!other) return;
  const std::string& n = other->gameObject()->name;
  if (n == "front wheel" || n == "rear wheel") {
    RideLog::finishCrossed();
    RideSounds::finishCrossed();
    StartCoroutine(finishLevel());
  }
}

Routine destinationCheck::finishLevel() {
  co_await WaitForSeconds(1);
  // A watched replay leaves the level here: it scores, unlocks and rates nothing.
  if (RideLog::watching()) {
    RideLog::finishEnds();
    co_return;
  }
  // The timer runs on during the wait, so the stored time includes that second: a crossing at 74.4
  // s is stored as -75. Being static, it survives the scene change.
  totalSeconds = camer::roundedRestSeconds;
  RideLog::finishEnds();
  SceneManager::LoadScene(levelNumber == 15 ? "gameWin" : "LevelComplete");
}
