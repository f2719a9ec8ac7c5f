#pragma once
// The older start screen (scene "START"): one GUI button "START" that opens the
// older level list "LEVELS". Enter or the gamepad's A presses it; Escape or the
// gamepad's B goes back to the older menu "Menu".

#include "engine/component.h"
#include "engine/gui.h"

class start : public engine::Behaviour {
 public:
  engine::GUIStyle style = engine::GUI::defaultButtonStyle();  ///< look of the button

  void Update() override;
  void OnGUI() override;
};
