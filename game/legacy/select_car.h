#pragma once
// The older bike list (scene "bikeselection"): a row of 3D bikes that scrolls
// along x, one bike a step, by the 3D arrows "nxt" and "prev" or the two GUI
// arrows; the bikes themselves are picked by `selectedBikeData`. The back image
// returns to "Menu". Keys: Right/Left (or the gamepad's) page like the GUI
// arrows, Enter or the gamepad's A picks the bike in view, Escape or the
// gamepad's B goes back.

#include <array>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "game/legacy/legacy_screen.h"

class SelectCar : public engine::Behaviour {
 public:
  using ImageRef = legacy::ImageRef;

  ImageRef backBg;                        ///< state: the back image "back"
  ImageRef mGames;                        ///< not read
  engine::Ref<engine::GameObject> Bikes;  ///< the row of bikes
  int increase = 30;                      ///< x step of the row (m)
  engine::RaycastHit hit;                 ///< state: the last pointer ray's hit
  engine::Ray ray;                        ///< state: the last pointer ray
  int totalBikes = 8;                     ///< bikes in the row
  int clickCount = 0;                     ///< state: steps scrolled
  std::array<float, 4> num{};             ///< not read
  std::string selectedCar;                ///< not read
  engine::Color selectedOverColor;        ///< tint of a pressed button
  std::array<int, 13> numbers{};          ///< not read
  engine::GUIStyle prev, next;            ///< looks of the two GUI arrows

  /// Acts on every button whose rectangle holds `position` (screen pixels, origin lower left).
  void MovementControl(engine::Vector2 position);

  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  void pick3D(engine::Vector2 position);
  void back();
  bool nextShown() const { return clickCount < totalBikes - 1; }
  bool prevShown() const { return clickCount >= 1; }
};
