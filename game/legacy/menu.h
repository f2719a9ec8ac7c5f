#pragma once
// The older main menu (scene "Menu"): sizes its nine images from the screen
// width, slides them in, and answers play (to the bike list through the loading
// scene), settings and more games. Keys: Enter or the gamepad's A plays, S or
// the gamepad's Y opens settings; Escape or the gamepad's B, like the "ExitBtn"
// image, leaves the older menus for the current one ("MenuNew").

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/resources.h"
#include "game/legacy/legacy_screen.h"

/// What every Menu shares across scene loads; a run starts it afresh.
struct MenuShared {
  int showedmenu = 0;
};

class Menu : public engine::Behaviour {
 public:
  using ImageRef = legacy::ImageRef;

  ImageRef menuBg, title, playBtn, settingsBtn, mGamesBtn, lBoard, achivements, google,
      notSignedIn;  ///< state: found by their object names when the screen starts
  engine::Vector3 _playPos{0.1775422f, 0.27f, 1};    ///< target y of the play button
  engine::Vector3 _titlePos{0.09f, 0.58f, 1};        ///< target y of the title
  engine::Vector3 _settingsPos{0.28f, 0.12f, 0};     ///< target y of the settings button
  engine::Vector3 _mGamesPos{0.095f, 0.12f, 0};      ///< target y of the more-games button
  engine::Vector3 _achivementsPos{0.78f, 0.12f, 1};  ///< target x and y of the achievements image
  engine::Vector3 _lBoardsPos{0.88f, 0.12f, 1};      ///< target x and y of the leaderboard image
  engine::Vector3 _googlePos{0.76f, 0.28f, 1};       ///< target x and y of the sign-in image
  std::shared_ptr<engine::Texture> GsignedIn;        ///< the signed-in picture
  bool promoClosed = false;                          ///< not read
  engine::Color selectedOverColor;                   ///< tint of a pressed button
  std::string Url;                                   ///< not read
  ImageRef exitBtn;  ///< state: the "ExitBtn" image, the way back to the current menu (may be absent)

  /// Raised by 1 at every start; nothing reads it.
  static inline MenuShared shared;
  static inline int& showedmenu = shared.showedmenu;

  /// Acts on every button whose rectangle holds `position` (screen pixels, origin lower left).
  void MovementControl(engine::Vector2 position);
  /// Sign-in success: shows the signed-in picture on the sign-in image.
  void authenticationSucceededEvent(const std::string& param);

  void Start() override;
  void Update() override;

 private:
  void layout();
  void entrance();
  void play();
  void settings();
  void leave();
};
