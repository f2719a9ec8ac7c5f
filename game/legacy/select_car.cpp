/*
 * Scrolls a row of bikes and hands the chosen one to selectedBikeData. Keys, GUI arrows and 3D
 * arrows all work on clickCount, which serves both as the scroll position and as the index of the
 * bike to pick. A pointer press is tried on the 3D arrows first and then on the back image.
 */
#include "game/legacy/select_car.h"

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/debug.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "game/frontend/selected_bike_data.h"

using namespace engine;

void SelectCar::Start() {
  const int W = Screen::width();
  legacy::place(backBg, "back", static_cast<float>(W / 9), static_cast<float>(W / 16), "SelectCar");
}

void SelectCar::Update() {
  if (Input::pointerDown()) {
    const Vector2 p = Input::pointerPosition();
    pick3D(p);
    MovementControl(p);
  }
  // The shown checks give the keys the same limits as the GUI arrows. Confirm counts bikes from
  // one, so clickCount 0 picks "bike1".
  if (legacy::nextKey() && nextShown())
    legacy::pageNext(Bikes.get(), clickCount, increase, 0.5f);
  else if (legacy::prevKey() && prevShown())
    legacy::pagePrev(Bikes.get(), clickCount, increase, 0.5f);
  else if (legacy::confirmKey() && selectedBikeData::mee)
    selectedBikeData::mee->pick("bike" + std::to_string(clickCount + 1));
  else if (legacy::backKey())
    back();
}

void SelectCar::pick3D(Vector2 position) {
  Camera* cam = Camera::main();
  if (!cam) return;
  ray = cam->ScreenPointToRay(position);
  // The hit's transform is read only after a successful cast, so a press on empty space ends here.
  if (!Physics::Raycast(ray, hit)) return;
  const std::string& name = hit.transform->gameObject()->name;
  GameObject* row = Bikes.get();
  if (name == "nxt") {
    if (clickCount <= 4) {
      ++clickCount;
      // A row still at zero makes this the first step whatever the counter held, which brings the
      // two back in line.
      if (legacy::atZero(legacy::rowX(row))) clickCount = 1;
      // The target is absolute, not relative: going from 2 to 3 with a step of 30 sends the row to
      // x = -90.
      if (row && legacy::rowX(row) > -300.0f)
        Tween::MoveTo(row, {.x = static_cast<float>(-clickCount * increase), .time = 0.1f});
    }
  } else if (name == "prev") {
    legacy::pagePrev(row, clickCount, increase, 0.1f);
  }
}

void SelectCar::MovementControl(Vector2 position) {
  if (legacy::pressed(backBg, position)) back();
}

void SelectCar::back() {
  legacy::tint(backBg, selectedOverColor);
  SceneManager::LoadScene("Menu");
}

void SelectCar::OnGUI() {
  const int W = Screen::width(), H = Screen::height();
  const float fw = static_cast<float>(W), fh = static_cast<float>(H);
  const float side = static_cast<float>(W / 15);
  // The shown test comes first so that the arrow is neither drawn nor clickable at the end of the
  // row.
  if (nextShown() && GUI::Button(Rect{fw / 1.12f, fh / 1.85f, side, side}, ">", next))
    legacy::pageNext(Bikes.get(), clickCount, increase, 0.5f);
  if (prevShown() && GUI::Button(Rect{static_cast<float>(W) / 20, fh / 1.85f, side, side}, "<", prev))
    legacy::pagePrev(Bikes.get(), clickCount, increase, 0.5f);
}
