#pragma once
// The level-failed popup, on the object "TryAgainScreen" that the crash shows two
// seconds after the rider falls: retry from the last save point, home to the menu,
// or the developer page. Its flag tells the level controller to draw no HUD; it
// follows the popup's object, so leaving the level (which disables it) clears it.
//
// Keys and the gamepad: the gold focus frame opens on retry; arrows, the d-pad or
// the stick move it; Enter or A presses the focused button as a tap would. R
// retries, H or Home goes home, and Escape or B is the popup's way back: home.
// While the popup is up the menu's key bindings count.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/screen_image.h"
#include "game/ride/popup_focus.h"
#include "game/state/width_scaled_sizing.h"

/// What every TryAgainPop shares across scene loads; a run starts it afresh.
struct TryAgainPopShared {
  bool showingTryAgain = false;
};

class TryAgainPop : public engine::Behaviour, public WidthScaledSizing {
 public:
  /// True while the try-again popup is being shown (the level controller draws no HUD then).
  static inline TryAgainPopShared shared;
  static inline bool& showingTryAgain = shared.showingTryAgain;

  std::string levelName;                       ///< the level scene to reload on retry, taken at start
  engine::Ref<engine::ScreenImage> menuBg;     ///< the popup's background, "blk"
  engine::Ref<engine::ScreenImage> resetBtn;   ///< retry, "reset"
  engine::Ref<engine::ScreenImage> mGamesBtn;  ///< more games, "Tgame"
  engine::Ref<engine::ScreenImage> homeBtn;    ///< home, "homeBtn"
  engine::Ref<engine::ScreenImage> lftitle;    ///< the title, "lftitle"

  /// Acts on every button whose rectangle holds `position` (screen pixels, origin lower left).
  void MovementControl(engine::Vector2 position);

  /// The buttons in the focus's order: retry, home, more games.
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
  PopupFocus focus_;
};
