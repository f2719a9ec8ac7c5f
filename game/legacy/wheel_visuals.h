#pragma once
// Small visuals of the older bikes and scenes: a wheel model kept on its wheel
// collider, a spinner, and a follow camera that eases between two fixed views
// depending on whether the last wheel updated is in the air.

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "engine/wheel_collider.h"

/// What every wheelalignment shares across scene loads; a run starts it afresh.
struct wheelalignmentShared {
  bool isair = false;  ///< the last wheel updated had no ground contact
};

/// Keeps its object (a wheel model) on a wheel collider: suspension travel, spin and steering.
class wheelalignment : public engine::Behaviour {
 public:
  engine::Ref<engine::WheelCollider> corresponding;  ///< the wheel collider to follow
  float rotationvalue = 0;                           ///< accumulated spin (degrees, kept in [0, 360))
  engine::RaycastHit ishit;                          ///< the last ground contact

  static inline wheelalignmentShared shared;
  static inline bool& isair = shared.isair;

  void Update() override;
};

/// Turns its object by fixed amounts every frame (not scaled by the frame time).
class tireRevolve : public engine::Behaviour {
 public:
  float _x = 0, _y = 0, _z = 0;  ///< degrees about its own x, y and z axes per frame

  void Update() override;
};

/// A follow camera that also drifts towards one of two fixed views: one while airborne, one on the ground.
class camera : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> player;  ///< what it looks at
  float smooth = 3;                       ///< blend rate (1/s)
  engine::Vector3 relCameraPos;           ///< offset from `player` (m)

  engine::Vector3 relcampos{1327, 23, 75};    ///< view while the wheel is in the air
  engine::Vector3 notInAirPos{1304, 23, 30};  ///< view while it is on the ground
  engine::Vector3 newPos;                     ///< target position
  bool camview = false;                       ///< copy of the air flag

  void FixedUpdate() override;
  void OnGUI() override;
};
