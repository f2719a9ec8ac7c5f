#pragma once
// The older results screen (scene "LegacyWin"): ten images laid out by the
// screen width and animated in, the level time rated into statics it does not
// show, the saved total drawn as one line, and three buttons: retry (the level
// again, from its start), home (the older menu "Menu") and more games (a log
// line). It saves nothing. Keys: R or Enter (the gamepad's A) retry, Escape
// (the gamepad's B) home.

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/resources.h"
#include "engine/screen_image.h"

/// What every gameWin shares across scene loads; a run starts it afresh.
struct gameWinShared {
  int levelscore = 0;          ///< points of the last rating (100 to 500)
  bool levelcomplete = false;  ///< set true at start
  int unlocklevel = 0;         ///< the number of the level after the completed one
};

class gameWin : public engine::Behaviour {
 public:
  using ImageRef = engine::Ref<engine::ScreenImage>;

  ImageRef lCompleteBg;                              ///< state: "GWBG", the background
  ImageRef title;                                    ///< state: "GWTitle"
  ImageRef playBtn;                                  ///< not read
  ImageRef Lcbike;                                   ///< state: "GWbike", the bike picture
  ImageRef mGamesBtn;                                ///< state: "Moregames"
  ImageRef lBoard;                                   ///< state: "LBoard"
  ImageRef achivements;                              ///< state: "Achivements"
  ImageRef google;                                   ///< state: "Google"
  ImageRef LCscore, LCTitle, LCtotalscore;           ///< not read
  ImageRef resetbutton;                              ///< state: "resetbutton", retry
  ImageRef ShareonFB;                                ///< state: "ShareonFB"; a tap on it does nothing
  ImageRef homebtn;                                  ///< state: "Homebutton"
  engine::Vector3 _playPos{0.75f, 0.25f, 1};         ///< not read
  engine::Vector3 _titlePos{0.33f, 0.72f, 1};        ///< target y of the title
  engine::Vector3 _settingsPos{0.28f, 0.12f, 0};     ///< not read
  engine::Vector3 _mGamesPos{0.75f, 0.35f, 0};       ///< target x of the more-games button
  engine::Vector3 _achivementsPos{0.23f, 0.12f, 1};  ///< target x and y of the achievements image
  engine::Vector3 _lBoardPos{0.3f, 0.12f, 1};        ///< target x and y of the leaderboard image
  engine::Vector3 _googlePos{0.23f, 0.23f, 1}, _fbPosPos{0.43f, 0.28f, 1};  ///< not read
  engine::Vector3 _LCTitlePos{0.33f, 0.8f, 1}, _LCtotalscorePos{0.4f, 0.36f, 1},
      _LCscorePos{0.42f, 0.46f, 1};                  ///< not read
  engine::Vector3 _LcbikePos{0.13f, 0.28f, 1};       ///< target x of the bike picture
  engine::Vector3 _resetButtonPos{0.75f, 0.25f, 1};  ///< target x of the retry button
  engine::Vector3 _homeBtnPos{0.75f, 0.55f, 1};      ///< target x of the home button
  bool draw2Stars = false, draw3Stars = false, draw1Stars = false, draw4Stars = false,
       draw5Stars = false;               ///< state: the rating (not drawn)
  int _totalSecs = 0;                    ///< state: the magnitude of the rated level time (s)
  std::string nextLevel;                 ///< not read
  engine::Color selectedOverColor;       ///< tint of a pressed button
  int increment = 0;                     ///< not read
  engine::Rect star1;                    ///< not read
  std::shared_ptr<engine::Font> myFont;  ///< font of the score line

  static inline gameWinShared shared;
  static inline int& levelscore = shared.levelscore;
  static inline bool& levelcomplete = shared.levelcomplete;
  static inline int& unlocklevel = shared.unlocklevel;

  /// Rates the level time into the draw flags and levelscore; saves nothing.
  void showRating();
  /// Acts on every button whose rectangle holds `position` (screen pixels, origin lower left).
  void MovementControl(engine::Vector2 position);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  void layout();
  void entrance();
  void retry();
  void home();
};
