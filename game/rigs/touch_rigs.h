#pragma once
// The rigs that turn touches into the older bikes' static flags: two that pick the
// collider under each finger with a camera ray (`multi`, `multipletouch`) and one
// that tests four screen-image buttons (`multitouchdemo`). A flag set by a touch
// that began on a button stays set while any finger is down; a frame without
// touches clears them. The arrow keys hold the same flags on a desktop.

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/screen_image.h"
#include "game/state/rig_flags.h"

/// Picks "btn1" (throttle) and "btn2" (brake) for `bikemove`.
class multi : public engine::Behaviour {
 public:
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
};

/// Picks "Accelarate", "Left" and "Right" for `newbike1`.
class multipletouch : public engine::Behaviour {
 public:
  static inline multipletouchShared& shared = multipletouchFlags;
  static inline bool& acc = shared.acc;
  static inline bool& left = shared.left;
  static inline bool& right = shared.right;

  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
};

/// What every multitouchdemo shares across scene loads; a run starts it afresh.
struct multitouchdemoShared {
  bool accelG = false;
  bool deAccelG = false;
  bool Left = false;
  bool Right = false;
};

/// Four screen-image buttons whose flags hold exactly what is touched (or keyed) this frame.
class multitouchdemo : public engine::Behaviour {
 public:
  engine::Ref<engine::ScreenImage> buttonDrive;
  engine::Ref<engine::ScreenImage> buttonDriveBackwards;
  engine::Ref<engine::ScreenImage> buttonTurnLeft;
  engine::Ref<engine::ScreenImage> buttonTurnRight;

  static inline multitouchdemoShared shared;
  static inline bool& accelG = shared.accelG;
  static inline bool& deAccelG = shared.deAccelG;
  static inline bool& Left = shared.Left;
  static inline bool& Right = shared.Right;

  /// Sets the flag of every button whose screen rectangle holds (x, y) (pixels, origin lower left).
  void MovementControl(float x, float y);

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
};
