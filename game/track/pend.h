#pragma once
// A pendulum: swings between ±angle about a world axis, its phase taken from
// game time so that pendulums of equal speed swing in step.

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class GameObject;
}

class Pend : public engine::Behaviour {
 public:
  float angle = -40;                            ///< half-swing (degrees): from angle to −angle
  float speed = 1.5f;                           ///< angular frequency of the swing (rad/s)
  float factor = 1;                             ///< amplitude of the sine; above 1 it dwells at the ends
  engine::Vector3 Angles;                       ///< the swing axis in world axes
  engine::Ref<engine::GameObject> pendTrigger;  ///< if given, wait for pendulumTrigger::canMovePend

  void Start() override;
  void Update() override;

 private:
  friend struct TrackProbe;   // tests read the runtime state
  engine::Quaternion qStart;  // rotation by angle about Angles
  engine::Quaternion qEnd;    // rotation by −angle about Angles
  bool reportedPendTrigger_ = false;
};
