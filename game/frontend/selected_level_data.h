#pragma once
// The 3D level list of the older front end: the levels "level1" … "level15" are
// picked by touch, and lock markers "lock2" … "lock15" show the levels the saved
// count has not reached. A pick of an unlocked level goes to it through the
// loading scene. A level whose scene is not in the scene list counts as locked,
// so no pick ever leaves the player on the loading screen.

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/physics.h"

/// What every selectedLevelData shares across scene loads; a run starts it afresh.
struct selectedLevelDataShared {
  std::string selectedlevel;  ///< never written or read
};

class selectedLevelData : public engine::Behaviour {
 public:
  using ObjRef = engine::Ref<engine::GameObject>;

  static inline selectedLevelDataShared shared;
  static inline std::string& selectedlevel = shared.selectedlevel;
  engine::RaycastHit hit;  ///< state: the last touch ray's hit
  engine::Ray ray;         ///< state: the last touch ray
  ObjRef lockTex2, lockTex3, lockTex4, lockTex5, lockTex6, lockTex7, lockTex8, lockTex9, lockTex10, lockTex11,
      lockTex12, lockTex13, lockTex14, lockTex15;  ///< state: lock markers of levels 2 to 15
  /// Scene name of level N is this followed by N ("TraxLevel-"; the older rides' list uses "LEVEL").
  std::string levelScenePrefix = "TraxLevel-";

  /// Shows the lock marker of every level N (2 to 15) the saved count has not reached.
  void checkLevelStatus();
  /// Goes to level `n` (1 to 15) as a pick of "level<n>" does; true when it is on its way.
  bool choose(int n);

  void Start() override;
  void Update() override;

 private:
  ObjRef* lockOf(int n);
};
