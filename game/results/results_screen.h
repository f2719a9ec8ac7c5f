#pragma once
// The results screen of a finished level, shared by its two scenes: "LevelComplete"
// after levels 1 to 14 (`LevelComplete`) and "gameWin" after level 15
// (`gamewinfinal`). When its scene starts it does everything at once, in a fixed
// order: raises the unlocked-level count and unlocks bikes, animates the panel in,
// and one second later rates the time with one to five stars and adds the points
// to the saved total. Next, retry and menu ask for an ad and leave; more games
// opens the developer page. Keys stand for the buttons (Enter next, R retry,
// Escape menu).
//
// The two twins differ in three points only (the next button's entrance, the extra
// images a tap tests, and the panel root's field name) and each keeps statics of
// its own, so the shared part is a template over the twin.

#include <memory>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/screen_image.h"
#include "game/state/width_scaled_sizing.h"

/// What every ResultsScreen shares across scene loads; a run starts it afresh.
struct ResultsScreenShared {
  int levelscore = 0;              ///< points of the level just rated (100 to 500)
  bool levelcomplete = false;      ///< set at start
  int unlocklevel = 0;             ///< the completed level's number; next works while ≤ 15
  bool fromLevelComplete = false;  ///< never written or read
  std::string nextLevel;           ///< the next level's scene ("TraxLevel-5"), empty after 15
};

template <class Twin>
class ResultsScreen : public engine::Behaviour, public WidthScaledSizing {
 public:
  using ImageRef = engine::Ref<engine::ScreenImage>;
  using TextureRef = std::shared_ptr<engine::Texture>;

  // ---- settings (the scene's) and state, in the screen's declared order ----
  std::vector<ImageRef> lvlcompletetextures;  ///< state: the active images under the panel root
  std::vector<ImageRef> allscreens;           ///< state: the active images under this object, sized at start
  ImageRef tex1;                              ///< not read
  TextureRef starTex1, starTex2, starTex3, starTex4, starTex5;  ///< the rating pictures, one to five stars
  engine::Ref<engine::Camera> cam;                              ///< the screen's camera; its object moves in
  ImageRef lCompleteBg, title, playBtn, Lcbike, mGamesBtn, lBoard, achivements;  ///< not read
  ImageRef google;  ///< the sign-in button; its picture changes on sign-in
  ImageRef LCscore, LCTitle, LCtotalscore, resetbutton, ShareonFB, homebtn, rating,
      notSignedIn;       ///< not read
  TextureRef GsignedIn;  ///< the signed-in picture
  float lvlscoreposs =
      0;  ///< state: the level-score label's top edge is H / this (0.8 below the screen, 1.8 on it)
  float tscoreposs = 0;  ///< state: the same for the total-score label (0.9, then 1.8)
  engine::Ref<engine::GameObject> moreGamesCamera;  ///< the more-games strip's camera object
  std::vector<engine::Vector3> newMgPoses;          ///< local positions for that camera; element 0 is used
  bool draw2Stars = false, draw3Stars = false, draw1Stars = false, draw4Stars = false,
       draw5Stars = false;          ///< state: which rating picture to draw (at most one)
  int _totalSecs = 0;               ///< state: the magnitude of the level time rated (s)
  engine::Color selectedOverColor;  ///< not read
  int increment = 0;                ///< state: the next level's number (the completed one's + 1)
  engine::Rect star1;               ///< state: where the rating picture is drawn (GUI px, origin top left)
  std::shared_ptr<engine::Font> myFont;  ///< the labels' font
  float size = 0;                        ///< state: the labels' font size (px)

  // ---- statics of each twin (they live for the whole run) ----
  static inline ResultsScreenShared shared;
  static inline int& levelscore = shared.levelscore;
  static inline bool& levelcomplete = shared.levelcomplete;
  static inline int& unlocklevel = shared.unlocklevel;
  static inline bool& fromLevelComplete = shared.fromLevelComplete;
  static inline std::string& nextLevel = shared.nextLevel;

  /// Puts the more-games camera out of view at once and, if `show`, slides it to newMgPoses[posIndex].
  void MoveNewMoregames(int posIndex, bool show);
  /// Schedules scoreposs after 1 s and issues the entrance tweens.
  void lvlcompletein();
  /// Sizes every image of allscreens by the fit rule.
  void resolutionIndependent();
  /// On a screen wider than 16:9, moves every image but the "bg" ones towards the middle (anchors, in
  /// screen fractions) so the 16:9 page sits centred.
  void centrePageOnWideScreen();
  /// Rates the level time, sets levelscore and adds it to the saved total.
  void showRating();
  /// Moves both labels onto the screen, rates, then cancels its own pending calls.
  void scoreposs();
  /// Writes the log line "submit Score".
  void submitScore();
  /// Does nothing.
  void runActions();
  /// Acts on every button whose rectangle holds `position` (screen pixels, origin lower left).
  void MovementControl(engine::Vector2 position);
  /// Sign-in success: shows the signed-in picture on `google` and sets GSConfig::isSignG.
  void authenticationSucceededEvent(const std::string& param);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnGUI() override;

 protected:
  ResultsScreen() = default;

 private:
  enum class Button { MoreGames, Next, Retry, Menu };
  void press(Button b);
  void unlockLevelsAndBikes();
  engine::GameObject* panelRoot();
};

/// The rating of a level time: stars 1 to 5 and points 100 to 500 (t counts by its magnitude).
struct Rating {
  int stars;   ///< 1 to 5
  int points;  ///< 100 to 500
};
/// The rating of `seconds` (a negative time rates by its magnitude).
Rating rateLevelTime(int seconds);

/// Shows a rating on a results screen: exactly one of its five star flags, and its level score.
template <class Screen>
void showStars(Screen& s, const Rating& r) {
  s.draw1Stars = r.stars == 1;
  s.draw2Stars = r.stars == 2;
  s.draw3Stars = r.stars == 3;
  s.draw4Stars = r.stars == 4;
  s.draw5Stars = r.stars == 5;
  s.levelscore = r.points;
}
