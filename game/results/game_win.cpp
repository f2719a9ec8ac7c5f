/*
 * Runs a results screen from its entrance to the button that leaves it. Start places the images,
 * then queues their animations, which act on the references layout fills in, and last rates the
 * ride from the time held by destinationCheck. Update turns taps and keys into retry or home, and
 * both can load another scene. The rating's results sit in statics that outlive the scene.
 */
#include "game/results/game_win.h"

#include <cstdlib>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/player_prefs.h"
#include "engine/scene_manager.h"
#include "engine/tween.h"
#include "game/legacy/legacy_screen.h"
#include "game/results/results_screen.h"
#include "game/ride/camer.h"
#include "game/ride/destination_check.h"
#include "game/state/game_enums.h"
#include "game/state/screen_keys.h"

using namespace engine;

namespace {
constexpr const char* kWho = "gameWin";
}

void gameWin::Awake() {
  const int W = Screen::width(), H = Screen::height();
  star1 = Rect{static_cast<float>(W / 2 - W / 8), static_cast<float>(H) / 3.5f, static_cast<float>(W) / 3.5f,
               static_cast<float>(H / 8)};
}

void gameWin::Start() {
  layout();
  entrance();
  levelcomplete = true;
  // Must be set before showRating, which adds one to it: after level 4 it becomes 4 here, then 5.
  unlocklevel = camer::currentlevel;
  showRating();
}

// Only the background uses the screen height. Integer divisions drop the fraction: at width 1136,
// W / 35 gives 32 rather than 32.46, while fw / 10 gives 113.6.
void gameWin::layout() {
  const int W = Screen::width(), H = Screen::height();
  const float fw = static_cast<float>(W);
  auto f = [](int v) { return static_cast<float>(v); };
  legacy::place(lCompleteBg, "GWBG", f(W), f(H), kWho);
  legacy::place(mGamesBtn, "Moregames", f(W / 10), f(W / 18), kWho);
  legacy::place(title, "GWTitle", fw / 2.5f, fw / 10, kWho);
  legacy::place(lBoard, "LBoard", f(W / 16), f(W / 20), kWho);
  legacy::place(achivements, "Achivements", f(W / 16), f(W / 20), kWho);
  legacy::place(google, "Google", f(W / 8), f(W / 35), kWho);
  legacy::place(Lcbike, "GWbike", fw / 5, fw / 3.5f, kWho);
  legacy::place(resetbutton, "resetbutton", f(W / 10), f(W / 16), kWho);
  legacy::place(ShareonFB, "ShareonFB", f(W / 5), f(W / 30), kWho);
  legacy::place(homebtn, "Homebutton", f(W / 10), f(W / 16), kWho);
}

void gameWin::entrance() {
  // Skips an image for which objectOf gives null, so the other animations still run. The request
  // is called before this helper returns, so the lambdas below may capture by reference.
  auto on = [](const ImageRef& img, auto request) {
    if (GameObject* go = legacy::objectOf(img)) request(go);
  };
  on(lCompleteBg,
     [](GameObject* g) { Tween::FadeTo(g, {.alpha = 1, .time = 0.5f, .easetype = "easeInCubic"}); });
  on(title, [](GameObject* g) {
    Tween::FadeTo(g, {.alpha = 1, .time = 1, .delay = 0.2f, .easetype = "easeInCubic"});
  });
  on(title,
     [&](GameObject* g) { Tween::MoveTo(g, {.y = _titlePos.y, .time = 1, .easetype = "easeOutElastic"}); });
  on(Lcbike, [&](GameObject* g) {
    Tween::MoveTo(g, {.x = _LcbikePos.x, .time = 1, .delay = 0.5f, .easetype = "easeOutElastic"});
  });
  on(lBoard, [&](GameObject* g) {
    Tween::MoveTo(
        g, {.x = _lBoardPos.x, .y = _lBoardPos.y, .time = 1, .delay = 1.8f, .easetype = "easeInOutElastic"});
  });
  on(achivements, [&](GameObject* g) {
    Tween::MoveTo(g, {.x = _achivementsPos.x,
                      .y = _achivementsPos.y,
                      .time = 1.2f,
                      .delay = 1.8f,
                      .easetype = "easeInOutElastic"});
  });
  on(google, [](GameObject* g) {
    Tween::FadeTo(g, {.alpha = 1, .time = 0.5f, .delay = 1.5f, .easetype = "easeInOutCirc"});
  });
  on(ShareonFB, [](GameObject* g) {
    Tween::FadeTo(g, {.alpha = 1, .time = 0.5f, .delay = 1.8f, .easetype = "easeInOutCirc"});
  });
  // The three buttons come last, 0.2 s apart: home at 2 s, retry at 2.2 s and more games at 2.4 s,
  // ending at about 2.9 s.
  on(homebtn, [&](GameObject* g) {
    Tween::MoveTo(g, {.x = _homeBtnPos.x, .time = 0.5f, .delay = 2, .easetype = "easeInOutElastic"});
  });
  on(resetbutton, [&](GameObject* g) {
    Tween::MoveTo(g, {.x = _resetButtonPos.x, .time = 0.5f, .delay = 2.2f, .easetype = "easeInOutElastic"});
  });
  on(mGamesBtn, [&](GameObject* g) {
    Tween::MoveTo(g, {.x = _mGamesPos.x, .time = 0.5f, .delay = 2.4f, .easetype = "easeInOutElastic"});
  });
}

void gameWin::showRating() {
  ++unlocklevel;
  // The timer counts down from 0, so the sign is dropped: -75 becomes 75, which rates three stars
  // and 300 points.
  _totalSecs = std::abs(destinationCheck::totalSeconds);
  // the level-complete screen's table, boundaries included (30 s rates five stars, 120 s two)
  const Rating r = rateLevelTime(_totalSecs);
  showStars(*this, r);
}

void gameWin::Update() {
  if (Input::pointerDown()) MovementControl(Input::pointerPosition());
  if (screenKeys::retry() || screenKeys::confirm())
    retry();
  else if (screenKeys::back())
    home();
}

void gameWin::MovementControl(Vector2 position) {
  if (legacy::pressed(resetbutton, position)) retry();
  if (legacy::pressed(homebtn, position)) home();
  if (legacy::pressed(mGamesBtn, position)) Debug::Log("More Games");
}

void gameWin::retry() {
  // Tinted before the check below, so the button shows the press even when there is no level to
  // load.
  legacy::tint(resetbutton, selectedOverColor);
  if (camer::LevelName.empty()) {
    Debug::Log("gameWin: no level was played in this run; retry stays here");
    return;
  }
  // a retry rides the level again from its start, not from a save point of the last ride
  camer::savePoint1 = camer::savePoint2 = false;
  SceneManager::LoadScene(camer::LevelName);
}

void gameWin::home() {
  legacy::tint(homebtn, selectedOverColor);
  SceneManager::LoadScene("Menu");
}

void gameWin::OnGUI() {
  const float fw = static_cast<float>(Screen::width()), fh = static_cast<float>(Screen::height());
  GUIStyle style;
  style.font = myFont;
  style.textColor = Color::white();
  style.fontSize = 25;
  // Reads the saved total at each draw, not this ride's points, which stay in levelscore. The
  // position follows the screen, about 768 by 697 at 1920 by 1080, but the 100 by 50 box does not.
  GUI::Label(Rect{fw / 2.5f, fh / 1.55f, 100, 50},
             "Your Score " + std::to_string(PlayerPrefs::GetInt(GameEnums::Score)), style);
}
