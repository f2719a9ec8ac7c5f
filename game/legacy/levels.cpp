/*
 * Turns taps and keys into a page move, a level pick or a return to the bike list. Update handles
 * the pointer and keys while OnGUI handles the two arrows, and both page through the same helpers,
 * which change clickCount. That count decides which arrows show and which three levels the keys
 * reach.
 */
#include "game/legacy/levels.h"

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "game/frontend/loading.h"
#include "game/frontend/selected_level_data.h"

using namespace engine;

namespace {
constexpr const char* kWho = "Levels";
}

void Levels::Start() {
  const int W = Screen::width();
  auto f = [](int v) { return static_cast<float>(v); };
  legacy::place(backBg, "back", f(W / 9), f(W / 16), kWho);
  legacy::place(mGames, "MGames", f(W / 9), f(W / 16), kWho);
  legacy::place(title, "levelTitle", f(W / 3), f(W / 8), kWho);
}

void Levels::Update() {
  if (Input::pointerDown()) MovementControl(Input::pointerPosition());
  // At most one key acts per frame; a page key whose arrow is hidden falls through to the tests
  // below.
  if (legacy::nextKey() && nextShown())
    legacy::pageNext(levels.get(), clickCount, increase, 0.1f);
  else if (legacy::prevKey() && prevShown())
    legacy::pagePrev(levels.get(), clickCount, increase, 0.1f);
  else if (Input::GetKeyDown("1") || legacy::confirmKey())
    chooseOnPage(1);
  else if (Input::GetKeyDown("2") || Input::GetKeyDown("GamepadX"))
    chooseOnPage(2);
  else if (Input::GetKeyDown("3") || Input::GetKeyDown("GamepadY"))
    chooseOnPage(3);
  else if (legacy::backKey())
    back();
}

void Levels::chooseOnPage(int slot) {
  // the picker sits on the same object: keys choose exactly what a press on the level would
  selectedLevelData* picker = gameObject()->GetComponent<selectedLevelData>();
  if (!picker) {
    Debug::Log("Levels: no selectedLevelData beside this list; keys cannot pick a level");
    return;
  }
  // Page count 2 and slot 3 give level 9. With five pages the count runs from 0 to 4, so the
  // result stays within 1 to 15, the range choose takes.
  picker->choose(clickCount * 3 + slot);
}

void Levels::MovementControl(Vector2 position) {
  if (legacy::pressed(backBg, position)) back();
  if (legacy::pressed(mGames, position)) Debug::Log("More Games");
}

void Levels::back() {
  legacy::tint(backBg, selectedOverColor);
  // The destination is set before the load so that it is in place when the loading scene starts.
  Loading::levelName = "bikeselection";
  SceneManager::LoadScene("LoadingScene");
}

void Levels::OnGUI() {
  const int W = Screen::width(), H = Screen::height();
  const float fw = static_cast<float>(W), fh = static_cast<float>(H);
  const Rect size{0, 0, static_cast<float>(W / 16), static_cast<float>(W / 18)};
  // Testing the count first means a hidden arrow is neither drawn nor pressed; with five pages
  // this one goes away at count 4.
  if (nextShown() && GUI::Button(Rect{fw / 1.15f, fh / 1.25f, size.width, size.height}, "", nextStyle))
    legacy::pageNext(levels.get(), clickCount, increase, 0.1f);
  if (prevShown() && GUI::Button(Rect{fw / 1.3f, fh / 1.25f, size.width, size.height}, "", prevStyle))
    legacy::pagePrev(levels.get(), clickCount, increase, 0.1f);
}
