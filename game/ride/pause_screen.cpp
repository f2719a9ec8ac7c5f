/*
 * Turns a pointer press into one of five actions by testing the point against image rectangles
 * that Start looks up by object name. Retry, resume, home and sound end the pause by clearing
 * `camer::gamePause` and setting the time scale back to 1; the developer page does neither, so the
 * ride stays stopped behind it.
 */
#include "game/ride/pause_screen.h"

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "game/frontend/loading.h"
#include "game/ride/camer.h"
#include "game/services/game_configs.h"

using namespace engine;

void pauseScreen::Start() {
  levelName = SceneManager::GetActiveScene().name;
  resetBtn = frontend::imageOf("reset", "pauseScreen");
  audioBtn = frontend::imageOf("mute", "pauseScreen");
  homeBtn = frontend::imageOf("home", "pauseScreen");
  mGamesBtn = frontend::imageOf("Tgame", "pauseScreen");
  closeBtn = frontend::imageOf("closebutton", "pauseScreen");
}

void pauseScreen::Update() {
  if (Input::pointerDown()) MovementControl(Input::pointerPosition());
}

void pauseScreen::MovementControl(Vector2 position) {
  // An image that was not found is null and simply never hit. The tests are not exclusive, so
  // overlapping rectangles would run several actions for one press.
  auto hit = [&](const Ref<ScreenImage>& b) { return b && b->screenRect().Contains(position); };
  if (hit(resetBtn)) retry();
  if (hit(closeBtn)) resume();
  if (hit(mGamesBtn)) moreGames();
  if (hit(homeBtn)) home();
  if (hit(audioBtn)) sound();
}

void pauseScreen::retry() {
  facade::showAd("pause");
  camer::gamePause = false;
  SceneManager::LoadScene(levelName);
  Time::setTimeScale(1);
}

void pauseScreen::resume() {
  facade::showAd("pause");
  gameObject()->SetActive(false);
  camer::gamePause = false;
  Time::setTimeScale(1);
}

void pauseScreen::moreGames() { facade::showMoreGames(); }

void pauseScreen::home() {
  facade::showAd("pause");
  camer::gamePause = false;
  Time::setTimeScale(1);
  // The target is stored before the loading scene is requested, so it is in place when that scene
  // starts.
  Loading::levelName = "MenuNew";
  SceneManager::LoadScene("LoadingScene");
}

void pauseScreen::sound() {
  // The press has already toggled the sound through the button's own mute switch.
  camer::gamePause = false;
  Time::setTimeScale(1);
  gameObject()->SetActive(false);
}
