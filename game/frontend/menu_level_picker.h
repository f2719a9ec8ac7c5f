#pragma once
// A stand-in for the menu's level page until the menu pages arrive: a row of
// buttons for the unlocked levels (saved "allleveldata", at least 1); a press
// clears the save points and rides the level through the loading scene, as the
// level page does.

#include "engine/component.h"

class menuLevelPicker : public engine::Behaviour {
 public:
  void Start() override;
  void OnGUI() override;
};
