#pragma once
// A simpler level controller for a legacy level without `camer`: it creates the
// chosen bike at the start marker, trails a configured object with the camera,
// and draws its own pause button and level timer. Escape leaves for "Menu".

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/gui.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "engine/screen_image.h"
#include "engine/transform.h"

class SmoothFollowCs;
/// What every SmoothFollowCs shares across scene loads; a run starts it afresh.
struct SmoothFollowCsShared {
  bool savePoint1 = false;
  bool savePoint2 = false;
  bool gamePause = false;
  float startTime = 0;
  float restSeconds = 0;
  int roundedRestSeconds = 0;
  engine::Ref<SmoothFollowCs> instance;
};

class SmoothFollowCs : public engine::Behaviour {
 public:
  // ---- configuration ----
  engine::Ref<engine::Transform> player;  ///< what the camera follows (set in the scene)
  float distance = 10;                    ///< horizontal distance behind it (m)
  float height = 5;                       ///< height above it (m)
  float heightDamping = 2;                ///< blend rate of the height (1/s)
  float rotationDamping = 3;              ///< blend rate of the heading (1/s)
  bool noSavePoints = false;              ///< the scene has no save points
  std::shared_ptr<engine::Font> myFont;   ///< timer font
  engine::GUIStyle pauseStyle;            ///< look of the pause button

  // ---- runtime ----
  engine::Ref<engine::ScreenImage> pauseBg;       ///< "pauseScreen"
  engine::Ref<engine::GameObject> savePointObj1;  ///< "SavePoint1"
  engine::Ref<engine::GameObject> savePointObj2;  ///< "SavePoint2"
  std::string bikeToLoad;                         ///< bike asset created at the start
  engine::Ref<engine::GameObject> playerPoint;    ///< "playerPoint", the start marker
  int displaySeconds = 0;
  int displayMinutes = 0;
  std::string text;             ///< the timer as drawn
  bool sceneShowsTime = false;  ///< the scene's bike shows its own "Time" text: the timer is kept, not drawn

  // ---- shared state, apart from the level controller's ----
  static inline SmoothFollowCsShared shared;
  static inline bool& savePoint1 = shared.savePoint1;
  static inline bool& savePoint2 = shared.savePoint2;
  static inline bool& gamePause = shared.gamePause;
  static inline float& startTime = shared.startTime;
  static inline float& restSeconds = shared.restSeconds;
  static inline int& roundedRestSeconds = shared.roundedRestSeconds;
  /// The controller of the current scene (null when it has none).
  static inline engine::Ref<SmoothFollowCs>& instance = shared.instance;

  /// What the pause button does: pause, or resume when paused.
  void pausePressed();

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnGUI() override;
  void OnDestroy() override;
};
