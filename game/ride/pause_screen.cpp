/*
 * Runs the pause popup by sending pointer presses and keys into one set of actions. Update tests a
 * press against the button rectangles, then lets the keys move the focus, press the focused button
 * at its centre or call an action directly. Retry, resume, home and sound each clear the shared
 * pause flag and set the time scale back to 1, because both outlast the popup. Showing and hiding
 * it switches the key bindings between menu and ride.
 */
#include "game/ride/pause_screen.h"

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "game/audio/mute.h"
#include "game/frontend/loading.h"
#include "game/options/key_bindings.h"
#include "game/ride/camer.h"
#include "game/services/game_configs.h"
#include "game/state/screen_keys.h"

using namespace engine;

void pauseScreen::Start() {
  levelName = SceneManager::GetActiveScene().name;
  resetBtn = frontend::imageOf("reset", "pauseScreen");
  audioBtn = frontend::imageOf("mute", "pauseScreen");
  homeBtn = frontend::imageOf("home", "pauseScreen");
  mGamesBtn = frontend::imageOf("Tgame", "pauseScreen");
  closeBtn = frontend::imageOf("closebutton", "pauseScreen");
}

void pauseScreen::OnEnable() {
  focus_.reset(0);
  keyBindings::setContext(keyBindings::Context::Menu);
}

void pauseScreen::OnDisable() { keyBindings::setContext(keyBindings::Context::Ride); }

std::vector<ScreenImage*> pauseScreen::buttons() const {
  // Missing buttons stay in the list as nulls, so an index means the same button in every frame
  // and 0 is the resume button.
  return {closeBtn.get(), resetBtn.get(), homeBtn.get(), audioBtn.get(), mGamesBtn.get()};
}

void pauseScreen::Update() {
  if (Input::pointerDown()) MovementControl(Input::pointerPosition());
  // The press handled above may have just closed the popup; its keys must then not act in the same
  // frame.
  if (gameObject()->activeSelf()) keys();
}

void pauseScreen::keys() {
  const std::vector<ScreenImage*> b = buttons();
  focus_.update(b);
  if (screenKeys::confirm()) {
    ScreenImage* f = focus_.focused(b);
    if (!f) return;
    // A tap on the sound button toggles through the button's own mute switch; Enter has no pointer
    // to reach it, so it toggles here first, then acts as the tap.
    if (f == audioBtn.get()) toggleSound();
    MovementControl(f->screenRect().center());
  } else if (screenKeys::retry()) {
    retry();
  } else if (screenKeys::home()) {
    home();
  } else if (screenKeys::sound()) {
    toggleSound();
  }
}

void pauseScreen::OnGUI() { focus_.draw(buttons()); }

void pauseScreen::toggleSound() {
  mute* m = audioBtn ? audioBtn->GetComponent<mute>() : nullptr;
  if (!m) {
    Debug::Log("pauseScreen: the sound button has no mute switch");
    return;
  }
  if (mute::mute1)
    m->Unmutefunc();
  else
    m->Mutefunc();
}

void pauseScreen::MovementControl(Vector2 position) {
  // The tests below are independent, so overlapping buttons all act on one press, in this order.
  auto hit = [&](const Ref<ScreenImage>& b) { return b && b->screenRect().Contains(position); };
  if (hit(resetBtn)) retry();
  if (hit(closeBtn)) resume();
  if (hit(mGamesBtn)) moreGames();
  if (hit(homeBtn)) home();
  if (hit(audioBtn)) sound();
}

void pauseScreen::retry() {
  Debug::Log("pauseScreen: retry");
  facade::showAd("pause");
  camer::gamePause = false;
  SceneManager::LoadScene(levelName);
  // The time scale is global, so without this the reloaded level would start frozen.
  Time::setTimeScale(1);
}

void pauseScreen::resume() {
  Debug::Log("pauseScreen: resume");
  facade::showAd("pause");
  gameObject()->SetActive(false);
  camer::gamePause = false;
  Time::setTimeScale(1);
}

void pauseScreen::moreGames() { facade::showMoreGames(); }

void pauseScreen::home() {
  Debug::Log("pauseScreen: home");
  facade::showAd("pause");
  camer::gamePause = false;
  Time::setTimeScale(1);
  // The target is stored before the loading scene is requested; the menu is not loaded directly
  // from here.
  Loading::levelName = "MenuNew";
  SceneManager::LoadScene("LoadingScene");
}

void pauseScreen::sound() {
  // The press has already toggled the sound through the button's own mute switch.
  camer::gamePause = false;
  Time::setTimeScale(1);
  gameObject()->SetActive(false);
}
