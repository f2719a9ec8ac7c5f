#pragma once
// The older level list (scenes "StuntLevelselection" and "LEVELS"): a row of 3D
// level pages, three levels a page, scrolled along x by two GUI arrows; the
// levels themselves are picked by `selectedLevelData`. The back image returns to
// the bike list through the loading scene. Keys: Right/Left (or the gamepad's)
// page like the arrows; 1, 2, 3 (or the gamepad's A, X, Y) pick the first,
// second or third level of the page in view; Escape or the gamepad's B goes back.

#include <array>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "game/legacy/legacy_screen.h"

class Levels : public engine::Behaviour {
 public:
  using ImageRef = legacy::ImageRef;

  bool unlock = false;                                 ///< not read
  int levelcompletecheck1 = 0;                         ///< not read
  ImageRef backBg;                                     ///< state: the back image "back"
  ImageRef mGames;                                     ///< state: the more-games image "MGames"
  ImageRef title;                                      ///< state: the title image "levelTitle"
  engine::Ref<engine::GameObject> levels;              ///< the row of level pages
  int increase = 325;                                  ///< x step of the row (m)
  engine::RaycastHit hit;                              ///< not read
  engine::Ray ray;                                     ///< not read
  int totallevels = 5;                                 ///< pages in the row
  int clickCount = 0;                                  ///< state: pages scrolled
  std::array<float, 4> num{};                          ///< not read
  std::string selectedCar;                             ///< not read
  std::shared_ptr<engine::Texture> nextText, prevTex;  ///< not read
  engine::GUIStyle nextStyle, prevStyle;               ///< looks of the two GUI arrows
  std::array<int, 13> numbers{};                       ///< not read
  engine::Color selectedOverColor;                     ///< tint of a pressed button

  /// Acts on every button whose rectangle holds `position` (screen pixels, origin lower left).
  void MovementControl(engine::Vector2 position);

  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  void back();
  void chooseOnPage(int slot);
  bool nextShown() const { return clickCount < totallevels - 1; }
  bool prevShown() const { return clickCount >= 1; }
};
