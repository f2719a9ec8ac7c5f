#pragma once
// A trigger that collapses a group: a moment after a wheel touches it, every
// direct child of objtoFall becomes a rigid body, spun and pushed down.

#include "engine/collider.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class GameObject;
}

class fallingObjectTrigger : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> objtoFall;  ///< parent whose direct children fall
  engine::Vector3 forceVals;                  ///< x and z of each child's push (N); y is not used

  void OnCollisionEnter(const engine::Collision& col) override;
  /// Waits 0.4 s of game time, then calls fun.
  engine::Routine delaytoFall();
  /// Drops every direct child of objtoFall, in hierarchy order, each with its own draw.
  void fun();

 private:
  friend struct TrackProbe;  // tests read the runtime state
  float randomForce = 0;     // the downward push last drawn (N)
  bool reportedObjtoFall_ = false;
  bool collapseHeard_ = false;  // its collapse has sounded
};
