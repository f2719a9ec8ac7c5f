/*
 * Lays out the settings screen, plays a staggered entrance and then waits for the home and
 * more-games presses or a share event. layout must come first in Start, because entrance and the
 * hit tests use the image references it fills. The share result takes a separate path: listen
 * subscribes this object to "postDone" with a method name, and fbShareSuccess then changes the
 * picture.
 */
#include "game/legacy/settings_allign.h"

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/tween.h"
#include "game/events/event_manager.h"

using namespace engine;

namespace {
constexpr const char* kWho = "settings";
}

void settingsAllign::Start() {
  layout();
  entrance();
  listen();
}

// Whole divisors use integer division and cut to full pixels, while fractional ones need the float
// width. At W = 1280, W / 18 gives 71 and fw / 8.5 gives about 150.6.
void settingsAllign::layout() {
  const int W = Screen::width(), H = Screen::height();
  const float fw = static_cast<float>(W);
  auto f = [](int v) { return static_cast<float>(v); };
  legacy::place(settingsBg, "settingsBG", f(W), f(H), kWho);
  legacy::place(production, "production", fw / 6.5f, f(W / 20), kWho);
  legacy::place(mGamesBtn, "Mgames", f(W / 10), f(W / 18), kWho);
  legacy::place(title, "settingsTitle", fw / 3, fw / 8.5f, kWho);
  legacy::place(zeltoLog, "zeltologo", fw / 3.8f, f(W / 10), kWho);
  legacy::place(velkora, "velkora", f(W / 6), f(W / 8), kWho);
  legacy::place(google, "G+", f(W / 20), f(W / 20), kWho);
  legacy::place(web, "web", fw / 9, fw / 28, kWho);
  legacy::place(mute, "mute", f(W / 10), f(W / 18), kWho);
  legacy::place(copyright, "copyright", f(W / 4), f(W / 60), kWho);
  legacy::place(resetbutton, "reset", f(W / 10), f(W / 18), kWho);
  legacy::place(ShareonFB, "FB", f(W / 16), f(W / 16), kWho);
  legacy::place(homebtn, "home", f(W / 10), f(W / 18), kWho);
  legacy::place(twit, "twitter", f(W / 20), f(W / 20), kWho);
}

// Both helpers skip an image without an object. The backdrop and title come first, then the
// credits fade in, and the buttons rise from delay 2 onwards; the last one ends at 3.1 + 0.8 =
// 3.9.
void settingsAllign::entrance() {
  auto fade = [](const ImageRef& img, float time, float delay, const char* ease) {
    if (GameObject* g = legacy::objectOf(img))
      Tween::FadeTo(g, {.alpha = 1, .time = time, .delay = delay, .easetype = ease});
  };
  auto rise = [](const ImageRef& img, float y, float time, float delay) {
    if (GameObject* g = legacy::objectOf(img))
      Tween::MoveTo(g, {.y = y, .time = time, .delay = delay, .easetype = "easeOutExpo"});
  };
  fade(settingsBg, 1, 0, "easeInExpo");
  // The title fades and rises together: both requests start at 0.5 and last 1.
  fade(title, 1, 0.5f, "easeOutExpo");
  rise(title, _titlePos.y, 1, 0.5f);
  fade(velkora, 0.8f, 0.8f, "easeInExpo");
  fade(production, 0.8f, 1, "easeInExpo");
  fade(zeltoLog, 0.8f, 1.2f, "easeInExpo");
  fade(copyright, 0.8f, 1.4f, "easeInExpo");
  fade(web, 0.8f, 1.8f, "easeInExpo");
  rise(resetbutton, _resetButtonPos.y, 0.8f, 2);
  rise(mute, _mutePos.y, 1, 2.7f);
  rise(homebtn, _homeBtnPos.y, 0.8f, 2.4f);
  rise(mGamesBtn, _mGamesPos.y, 0.8f, 2.6f);
  rise(ShareonFB, _fbPos.y, 0.8f, 2.7f);
  rise(google, _googlePos.y, 0.8f, 2.9f);
  rise(twit, _twitPos.y, 0.8f, 3.1f);
}

void settingsAllign::listen() {
  EventManager* bus = EventManager::instance.get();
  // Without a dispatcher the screen still works, but the share picture will not change on its own.
  if (!bus) {
    Debug::Log("settings: no event dispatcher; not listening for \"postDone\"");
    return;
  }
  // The handler is passed as text, so the compiler does not check it; a renamed method must be
  // changed here and in its registration.
  bus->addEventListener("postDone", gameObject(), "fbShareSuccess");
}

// The event's contents are not examined; receiving it counts as a successful share.
void settingsAllign::fbShareSuccess(CustomEvent&) {
  if (ShareonFB) ShareonFB->texture = shareSuccess;
}

// The pointer and the back key are checked independently, so one frame can handle both.
void settingsAllign::Update() {
  if (Input::pointerDown()) MovementControl(Input::pointerPosition());
  if (legacy::backKey()) home();
}

void settingsAllign::MovementControl(Vector2 position) {
  if (legacy::pressed(homebtn, position)) home();
  if (legacy::pressed(mGamesBtn, position)) Debug::Log("More Games");
}

// Loads the menu directly, without passing through the loading scene.
void settingsAllign::home() {
  legacy::tint(homebtn, selectedOverColor);
  SceneManager::LoadScene("Menu");
}
