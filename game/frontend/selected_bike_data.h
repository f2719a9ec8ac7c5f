#pragma once
// The bike chosen in the front end, handed to the level that starts next, and the
// flag that makes the menu open at its level page after a level-complete screen.
// Both are statics: they outlive the scenes that write them. The component itself
// belongs to the older bike-select scenes (3D bikes picked by touch, with lock and
// play markers); its fields are the markers those scenes set.

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics.h"

class selectedBikeData;
/// What every selectedBikeData shares across scene loads; a run starts it afresh.
struct selectedBikeDataShared {
  std::string selectedbike;
  engine::Ref<engine::GameObject> fbShareButton;
  bool cameFromLevelCompeter = false;
  engine::Ref<selectedBikeData> mee;
  engine::Ref<engine::GameObject> playBtn2;
};

class selectedBikeData : public engine::Behaviour {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;

  /// Asset name of the bike to ride ("Playerbike1" … "Playerbike8"); empty means "Playerbike1".
  static inline selectedBikeDataShared shared;
  static inline std::string& selectedbike = shared.selectedbike;
  /// The bike asset a level creates: `selectedbike`, or "Playerbike1" when it is empty or names no
  /// asset (then *missing says why; otherwise it is left empty).
  static std::string bikeToCreate(std::string* missing);
  engine::RaycastHit hit;  ///< state: the last touch ray's hit
  engine::Ray ray;         ///< state: the last touch ray
  /// The share-to-unlock button "FbSharetoUnlock".
  static inline ObjRef& fbShareButton = shared.fbShareButton;
  ObjRef fiveUnlock, sevenUnlock, eightUnlock, nineUnlock, tenUnlock,
      elevenUnlock;       ///< state: the hint objects of bikes 3 to 8
  int bikesUnlocked = 0;  ///< not read
  /// True while the menu is reached from the level-complete screen's next button.
  static inline bool& cameFromLevelCompeter = shared.cameFromLevelCompeter;
  /// The instance that started last.
  static inline engine::Ref<selectedBikeData>& mee = shared.mee;
  ObjRef lockTex2, lockTex3, lockTex4, lockTex5, lockTex6, lockTex7,
      lockTex8;  ///< lock markers of bikes 2 to 8
  /// The play marker "play2" of bike 2.
  static inline ObjRef& playBtn2 = shared.playBtn2;
  ObjRef playBtn3, playBtn4, playBtn5, playBtn6, playBtn7,
      playBtn8;  ///< state: play markers "play3" … "play8"
  /// Set by a scene whose markers should follow the saved unlocks from the start (checkBikesLockStatus).
  bool checkLocksAtStart = false;

  /// Moves on after a pick: to LevelComplete::nextLevel when coming from a level-complete screen and that
  /// scene is listed, otherwise to "StuntLevelselection".
  void goToOtherLevel();
  /// Shows the play marker and hides the lock and hint of every bike whose saved key reads "true".
  void checkBikesLockStatus();
  /// Shows bike 2 as unlocked (lock hidden, play marker shown, share button hidden); saves nothing.
  void unlockShareBike();
  /// Acts on a pick of the object named `objectName`, as a press on it does; true when a bike was chosen.
  bool pick(const std::string& objectName);

  void Start() override;
  void Update() override;

 private:
  bool lockedBy(const ObjRef& marker, int bike) const;
};
