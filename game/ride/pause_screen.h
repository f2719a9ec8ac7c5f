#pragma once
// The pause popup, on the object "pauseScreen" that the pause button shows with the
// ride stopped (time scale 0): retry, resume, home through the loading scene, the
// developer page, and the sound button (whose own mute switch toggles the sound in
// the same press, before this popup resumes the ride).
//
// Keys and the gamepad: the gold focus frame opens on resume; arrows, the d-pad
// or the stick move it; Enter or A presses the focused button as a tap would.
// R retries, H or Home goes home, M turns the sound on or off and stays paused
// (the sound button itself also resumes). Escape, B, P and Start resume (the
// level controller reads those). While the popup is up the menu's key bindings
// count, as on any menu.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/screen_image.h"
#include "game/ride/popup_focus.h"

class pauseScreen : public engine::Behaviour {
 public:
  std::string levelName;                       ///< the level scene to reload on retry, taken at start
  engine::Ref<engine::ScreenImage> resetBtn;   ///< retry, "reset"
  engine::Ref<engine::ScreenImage> audioBtn;   ///< sound, "mute" (it carries the mute switch)
  engine::Ref<engine::ScreenImage> homeBtn;    ///< home, "home"
  engine::Ref<engine::ScreenImage> mGamesBtn;  ///< more games, "Tgame"
  engine::Ref<engine::ScreenImage> closeBtn;   ///< resume, "closebutton"

  /// Acts on every button whose rectangle holds `position` (screen pixels, origin lower left).
  void MovementControl(engine::Vector2 position);
  /// The resume button's action (the pause key while paused stands for it).
  void resume();

  /// The buttons in the focus's order: resume, retry, home, sound, more games.
  std::vector<engine::ScreenImage*> buttons() const;
  /// The focus of keyboard and gamepad players.
  const PopupFocus& focus() const { return focus_; }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  void retry();
  void moreGames();
  void home();
  void sound();
  void toggleSound();
  void keys();
  PopupFocus focus_;
};
