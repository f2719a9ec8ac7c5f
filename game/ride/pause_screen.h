#pragma once
// The pause popup, on the object "pauseScreen" that the pause button shows with the
// ride stopped (time scale 0): retry, resume, home through the loading scene, the
// developer page, and the sound button (whose own mute switch toggles the sound in
// the same press, before this popup resumes the ride).

#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/screen_image.h"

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

  void Start() override;
  void Update() override;

 private:
  void retry();
  void moreGames();
  void home();
  void sound();
};
