#pragma once
// The older settings screen (scene "settings"): the studio's credits and a row
// of buttons, of which home (back to "Menu") and more games answer. When it
// starts it subscribes its own object to the event "postDone" on the scene's
// event dispatcher, so a finished share would show on the share image; with no
// dispatcher it logs one line and does without. Escape or the gamepad's B is home.

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/resources.h"
#include "game/events/custom_event.h"
#include "game/legacy/legacy_screen.h"

class settingsAllign : public engine::Behaviour {
 public:
  using ImageRef = legacy::ImageRef;

  ImageRef settingsBg, production, title, twit, mGamesBtn, zeltoLog, achivements, google, copyright, LCTitle,
      web, resetbutton, ShareonFB, homebtn, twitterbtn, velkora,
      mute;                                          ///< state: found by object name at start
  engine::Vector3 _titlePos{0.43f, 0.68f, 1};        ///< target y of the title
  engine::Vector3 _settingsPos{0.28f, 0.12f, 0};     ///< not read
  engine::Vector3 _mGamesPos{0.64f, 0.13f, 0};       ///< target y of the more-games button
  engine::Vector3 _velkoraPos{0.3f, 0.49f, 1};       ///< not read
  engine::Vector3 _lBoardPos{0.3f, 0.12f, 1};        ///< not read
  engine::Vector3 _googlePos{0.21f, 0.55f, 1};       ///< target y of the sign-in image
  engine::Vector3 _fbPos{0.21f, 0.63f, 1};           ///< target y of the share image
  engine::Vector3 _LCTitlePos{0.33f, 0.8f, 1};       ///< not read
  engine::Vector3 _mutePos{0.4f, 0.13f, 1};          ///< target y of the sound image
  engine::Vector3 _webPos{0.3f, 0.38f, 1};           ///< not read
  engine::Vector3 _resetButtonPos{0.28f, 0.13f, 1};  ///< target y of the reset image
  engine::Vector3 _homeBtnPos{0.52f, 0.13f, 1};      ///< target y of the home button
  engine::Vector3 _FbPos{0.21f, 0.63f, 1};           ///< not read
  engine::Vector3 _twitPos{0.21f, 0.47f, 1};         ///< target y of the post image
  engine::Vector3 _productPos{0.52f, 0.58f, 1};      ///< not read
  engine::Vector3 _copyPos{0.4f, 0.3f, 1};           ///< not read
  engine::Vector3 _zeltoPos{0.458f, 0.34f, 1};       ///< not read
  std::shared_ptr<engine::Texture> shareSuccess;     ///< shown on the share image after a share
  std::string fbStatusText;                          ///< not read
  std::string nextLevel;                             ///< not read
  engine::Color selectedOverColor;                   ///< tint of a pressed button
  int increment = 0;                                 ///< not read
  std::shared_ptr<engine::Font> myFont;              ///< not read

  /// Acts on every button whose rectangle holds `position` (screen pixels, origin lower left).
  void MovementControl(engine::Vector2 position);
  /// The share went through: the share image shows `shareSuccess`.
  void fbShareSuccess(CustomEvent& evt);

  void Start() override;
  void Update() override;

 private:
  void layout();
  void entrance();
  void listen();
  void home();
};
