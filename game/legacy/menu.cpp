/*
 * Sizes the menu's images, starts their entrance animations and then turns presses and keys into
 * scene loads. Start runs layout before entrance, because layout fills the image references that
 * entrance, the sign-in swap and the later hit tests all use. Input reaches the same private
 * actions by two routes: Update polls the keys, and MovementControl tests a pointer position
 * against the buttons. The signed-in flag lives in GSConfig, so a success event received here
 * still shows when the menu is next started.
 */
#include "game/legacy/menu.h"

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/tween.h"
#include "game/frontend/loading.h"
#include "game/services/gs_config.h"

using namespace engine;

namespace {
constexpr const char* kWho = "Menu";
}

void Menu::Start() {
  layout();
  entrance();
  ++showedmenu;
  // A sign-in recorded before this start is shown at once, without waiting for another success
  // event.
  if (GSConfig::isSignG) {
    if (google) google->texture = GsignedIn;
    if (notSignedIn) notSignedIn->texture = GsignedIn;
  }
}

// Nearly every size comes from the width alone, so the images keep their shapes on any screen
// ratio. Integer division cuts to whole pixels before the conversion: at W = 1280 the play button
// is 213 by 106. The title divides the float width instead and keeps the fraction, 426.67 by 256.
void Menu::layout() {
  const int W = Screen::width(), H = Screen::height();
  const float fw = static_cast<float>(W);
  auto f = [](int v) { return static_cast<float>(v); };
  legacy::place(menuBg, "MenuBg", f(W), f(H), kWho);
  legacy::place(playBtn, "PlayBtn", f(W / 6), f(W / 12), kWho);
  legacy::place(settingsBtn, "SettingsBtn", f(W / 6), f(W / 19), kWho);
  legacy::place(mGamesBtn, "MGames", f(W / 6), f(W / 19), kWho);
  legacy::place(title, "Title", fw / 3, fw / 5, kWho);
  legacy::place(lBoard, "LBoard", f(W / 13), f(W / 15), kWho);
  legacy::place(achivements, "Achivements", f(W / 13), f(W / 15), kWho);
  legacy::place(google, "Google", f(W / 5), f(W / 22), kWho);
  legacy::place(notSignedIn, "NotSignedIn", f(W / 35), f(W / 15), kWho);
  // not one of the nine: sized like the settings button, and optional
  if (GameObject* go = GameObject::Find("ExitBtn")) {
    // At a width of 1280 this gives 106 by 60 pixels. When the object is absent exitBtn stays
    // unset.
    exitBtn = go->GetComponent<ScreenImage>();
    if (exitBtn) exitBtn->pixelInset = Rect{0, 0, f(W / 12), f(W / 21)};
  }
}

// The delays stagger the images: play comes at 1, settings and more games at 1.9, the sign-in
// image at 2.6, and the leaderboard and achievements last, ending at 2.9 + 0.8 = 3.7.
void Menu::entrance() {
  // Skips an image that has no object. The request runs inside this call, so the lambdas below may
  // capture by reference.
  auto on = [](const ImageRef& img, auto request) {
    if (GameObject* go = legacy::objectOf(img)) request(go);
  };
  on(menuBg, [](GameObject* g) { Tween::FadeTo(g, {.alpha = 1, .time = 0.5f, .easetype = "easeInCubic"}); });
  on(title, [](GameObject* g) {
    Tween::FadeTo(g, {.alpha = 1, .time = 1, .delay = 0.2f, .easetype = "easeInCubic"});
  });
  on(title, [](GameObject* g) {
    Tween::ScaleTo(g, {.x = 0.1f, .y = 0.1f, .time = 1, .easetype = "easeOutElastic"});
  });
  on(title,
     [&](GameObject* g) { Tween::MoveTo(g, {.y = _titlePos.y, .time = 1, .easetype = "easeOutElastic"}); });
  on(playBtn, [&](GameObject* g) {
    Tween::MoveTo(g, {.y = _playPos.y, .time = 1.2f, .delay = 1, .easetype = "easeInOutExpo"});
  });
  on(settingsBtn, [&](GameObject* g) {
    Tween::MoveTo(g, {.y = _settingsPos.y, .time = 1.2f, .delay = 1.9f, .easetype = "easeInOutExpo"});
  });
  on(mGamesBtn, [&](GameObject* g) {
    Tween::MoveTo(g, {.y = _mGamesPos.y, .time = 1.2f, .delay = 1.9f, .easetype = "easeInOutExpo"});
  });
  on(lBoard, [&](GameObject* g) {
    Tween::MoveTo(
        g, {.x = _lBoardsPos.x, .y = _lBoardsPos.y, .time = 0.8f, .delay = 2.9f, .easetype = "easeOutExpo"});
  });
  on(achivements, [&](GameObject* g) {
    Tween::MoveTo(g, {.x = _achivementsPos.x,
                      .y = _achivementsPos.y,
                      .time = 0.8f,
                      .delay = 2.9f,
                      .easetype = "easeOutExpo"});
  });
  on(google, [&](GameObject* g) {
    Tween::MoveTo(
        g, {.x = _googlePos.x, .y = _googlePos.y, .time = 0.8f, .delay = 2.6f, .easetype = "easeOutExpo"});
  });
  // Two fades of one image with the same timing: the later request wins, so the image ends hidden.
  on(notSignedIn, [](GameObject* g) {
    Tween::FadeTo(g, {.alpha = 1, .time = 0.8f, .delay = 2.9f, .easetype = "easeOutExpo"});
  });
  on(notSignedIn, [](GameObject* g) {
    Tween::FadeTo(g, {.alpha = 0, .time = 0.8f, .delay = 2.9f, .easetype = "easeOutExpo"});
  });
  on(google, [](GameObject* g) {
    Tween::FadeTo(g, {.alpha = 1, .time = 0.8f, .delay = 2.6f, .easetype = "easeOutExpo"});
  });
}

// The pointer and the keys are handled separately, so both can act in one frame. Among the keys
// only the first match counts: confirm, then settings, then back.
void Menu::Update() {
  if (Input::pointerDown()) MovementControl(Input::pointerPosition());
  if (legacy::confirmKey())
    play();
  else if (Input::GetKeyDown("S") || Input::GetKeyDown("GamepadY"))
    settings();
  else if (legacy::backKey())
    leave();
}

void Menu::MovementControl(Vector2 position) {
  if (legacy::pressed(playBtn, position)) play();
  if (legacy::pressed(settingsBtn, position)) settings();
  if (legacy::pressed(mGamesBtn, position)) Debug::Log("More Games");
  if (legacy::pressed(exitBtn, position)) leave();
}

void Menu::play() {
  legacy::tint(playBtn, selectedOverColor);
  // The static levelName carries the destination into the loading scene, so it is set before the
  // load is requested.
  Loading::levelName = "bikeselection";
  SceneManager::LoadScene("LoadingScene");
}

void Menu::settings() {
  legacy::tint(settingsBtn, selectedOverColor);
  SceneManager::LoadScene("settings");
}

void Menu::leave() {
  legacy::tint(exitBtn, selectedOverColor);
  SceneManager::LoadScene("MenuNew");
}

// The event's text is ignored; its arrival alone means success. Setting the flag lets the next
// Start show the picture again.
void Menu::authenticationSucceededEvent(const std::string&) {
  if (google) google->texture = GsignedIn;
  GSConfig::isSignG = true;
}
