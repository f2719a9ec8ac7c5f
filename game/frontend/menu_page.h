#pragma once
// The menu scene's one controller. Four pages share the scene: the main page
// (play, settings, more games), the level page (fifteen levels, five pages of
// three), the bike page (eight bikes, one at a time) and the settings overlay.
// Each page is a panel of screen images found by name; a page answers taps
// while its flag is set. Pages change through pairs of transition operations
// that set flags, swap the 3D background's texture and issue a fixed list of
// tweens; nothing waits for a tween, so the flags and timed calls alone say
// which page answers.
//
// A tap runs the whole tap table in order (overlapping images all act). Keys
// and the gamepad never bypass it: a focus moves between the buttons of the
// page that answers, and Enter taps the focused button's centre. Escape on the
// main page asks before it quits the game (the question opens on STAY). Enter
// pressed while a page is still coming in (the bike page's and the settings
// overlay's first 2 s) is kept and taps once the page answers. Arriving by the
// results' NEXT, the focus goes to the level after the one finished, paging
// forward with the right arrow's own operation, so Enter, Enter plays it.
//
// Files: menu_page.cpp (start, tap table, transitions, sizing, camera, light),
// menu_selection.cpp (level and bike selection), menu_focus.cpp (keys, focus, the
// quit question, drawing), menu_bests.cpp (bests and stats); menu_parts.h holds
// what they share.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/screen_image.h"
#include "engine/screen_text.h"
#include "game/state/focus_frame.h"
#include "game/state/width_scaled_sizing.h"

/// What every MenuPage shares across scene loads; a run starts it afresh.
struct MenuPageShared {
  int showedmenu = 0;
};

class MenuPage : public engine::Behaviour, public WidthScaledSizing {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;
  using ImageRef = engine::Ref<engine::ScreenImage>;

  // ---- settings (the scene's) and state, in declared order ----
  ObjRef menu;                  ///< root of the main page's images
  ObjRef lvlselection;          ///< root of the level page
  ObjRef settings;              ///< root of the settings overlay
  ObjRef lvlcomplete, lvlfail;  ///< two further panels, inactive from the start
  ObjRef upgrade;               ///< root of the bike page
  std::vector<ImageRef> menutextures, lvlselectiontextures, settingstextures, lvlcompletetextures,
      lvlfailtextures, upgradetextures;  ///< state: the active images under each panel at start
  std::vector<ImageRef> allscreens;      ///< state: the active images under this object, sized at start
  ObjRef menubg;                         ///< the 3D background; its material's main texture changes per page
  ObjRef strip;                          ///< inactive at start, active once the main page is left
  ObjRef bikeuppar1, bikeuppar2, bikeuppar3, bikeuppar4, bikeuppar5, bikeuppar6;  ///< state: effect objects
  ObjRef ugbike1, ugbike2, ugbike3, ugbike4, ugbike5, ugbike6, ugbike7, ugbike8;  ///< the bike page's models
  engine::Ref<engine::ScreenText> totalscore;  ///< shows the saved total score
  ObjRef light;                                ///< the main page's swaying light
  engine::Ref<engine::Camera> cam;             ///< the menu camera (its object moves along z)
  ObjRef lvlselectioncamposs, maincamposs;     ///< state: the camera marks (their z is used)
  ObjRef bikedetailsmainposs;                  ///< not read
  int lvlcount = 0;                            ///< state: the level page shown, 1 to 5
  int bikecount = 0;                           ///< state: the bike shown, 1 to 8
  int forscore = 0;                            ///< state: the saved total score read at start
  bool menuactive = false, lvlselectionactive = false, settingsactive = false;  ///< state: page flags
  bool lvlcompleteactive = false, lvlfailactive = false;                        ///< never set or read
  bool upgradeactive = false;     ///< state: the bike page answers taps
  bool lvliconbtnactive = false;  ///< state: the level arrows answer (false while a page changes)
  bool bikecountactive = false;   ///< state: the bike arrows answer (false while a bike changes)
  std::shared_ptr<engine::AudioClip> nextAndPrevBtn;  ///< not read
  ObjRef moreGamesCamera;                             ///< the more-games strip's camera object
  std::vector<engine::Vector3> newMgPoses;            ///< its local positions; elements 0 and 2 are used
  ObjRef Mutetex;                                     ///< the mute toggle's image

  /// Counts the starts of the menu scene (nothing reads it).
  static inline MenuPageShared shared;
  static inline int& showedmenu = shared.showedmenu;

  // ---- operations ----
  /// The tap table: every row tested in order against `position` (screen pixels, origin lower left).
  void clickcontrol(engine::Vector2 position);
  void menuin();             ///< enter the main page
  void menuout();            ///< leave the main page
  void levelselectionin();   ///< enter the level page
  void levelselectionout();  ///< leave the level page
  void settingsin();         ///< open the settings overlay
  void settingsout();        ///< close it
  void upgradein();          ///< enter the bike page
  void upgradeout();         ///< leave the bike page
  void setingbool();         ///< the overlay answers taps; cancels its own pending calls
  void upgradebool();        ///< the bike page answers; hides the level panel; cancels its own calls
  void upgradegone();        ///< hides the bike panel
  void lightmove1();         ///< light sway, first step
  void lightmove2();         ///< light sway, second step
  /// Puts the more-games camera out of view at once and, if `show`, slides it to newMgPoses[posIndex].
  void MoveNewMoregames(int posIndex, bool show);
  void resolutionIndependent();  ///< sizes every image of allscreens by the fit rule
  void forstartingbikes();       ///< shows ugbike1 only
  void lvl1to15in();             ///< shows the arrows and icons of page lvlcount
  void lvl1to15out();            ///< fades all fifteen icons out
  void lvlsunloak();             ///< lock pictures of levels 2 to 15
  void lvlcountincrease();       ///< end of a page change forward
  void lvlcountdecrease();       ///< end of a page change back
  void nextpress();              ///< slides "Bikes" back into place
  void prevclicked();            ///< the second step of a previous-bike change
  void bikesin();                ///< the second step of a next-bike change
  void forbikeunloak();          ///< lock display of bike bikecount + 1 (forward rule)
  void forbikeunloakpre();       ///< lock display of bike bikecount − 1 (backward rule)
  void bikecountincrese();       ///< end of a next-bike change
  void bikecountdecrz();         ///< end of a previous-bike change
  void runActionsFun();          ///< no effect
  void change3d();               ///< no effect
  void change3d1();              ///< no effect
  void callfalse();              ///< no effect
  void bikeugeffect();           ///< no effect

  /// True while the quit question is on screen.
  bool askingToQuit() const { return askingToQuit_; }
  /// The object name of the focused button, empty when no page answers keys.
  std::string focusedButton() const;

  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  enum class Page { None, Main, Levels, Bikes, Settings };
  // keys and focus (menu_focus.cpp)
  Page keyPage() const;
  void keys();
  void moveFocus(engine::Vector2 dir);
  void focusDefault(Page p);
  std::vector<std::string> focusCandidates(Page p) const;
  bool focusable(const std::string& objName) const;
  void press(const std::string& objName);
  void setFocus(const std::string& objName);
  void quitQuestionKeys();
  void moveToNextLevel();
  std::string bikeStep(const std::string& from, int step) const;

  // menu_page.cpp
  void keepWidthOfView();
  void play();
  void toggleMute();
  void showSoundState();

  // level and bike selection (menu_selection.cpp)
  void lockDisplay(int bike, bool unlocked);
  void levelPageForward();
  void levelPageBack();
  void nextBike();
  void previousBike();
  // best times under the level icons, watching a best ride, the ride stats on the settings overlay
  // (menu_bests.cpp)
  void drawBests();
  void drawStats();
  void watchBest(int level);

  bool askingToQuit_ = false;
  bool quitFocusOnQuit_ = false;  // which answer of the quit question has the focus (it opens on STAY)
  bool settingsOpen_ = false;     // between settingsin and settingsout
  Page focusPage_ = Page::None;
  std::string focus_;   // object name; a level icon is kept as its slot on the page (focusSlot_)
  int focusSlot_ = -1;  // 0 to 2: the level icon slot the focus is on, -1 for none
  int seenLvlcount_ = 0, seenBikecount_ = 0;  // the counts when the focus was last checked
  focusFrame::Keys focusKeys_;                // arrows, d-pad and stick
  int nextLevel_ = 0;            // after NEXT on the results: the level the focus is on its way to (0: none)
  float levelEntranceEnds_ = 0;  // game time the level page's icons have faded in
  bool confirmKept_ = false;     // Enter or A pressed while no page answered yet, acted on once one does
  std::string bestsMessage_;     // why a best ride cannot be watched, shown for a while
  float bestsMessageUntil_ = 0;  // unscaled time (s) the message goes
};

/// True when bike `k` (1 to 8) may be ridden: bike 1 always, others when their saved key reads "true".
bool bikeUnlockedByKey(int k);
