#pragma once
// A track block that drops a moment after a wheel lands on it: it becomes a
// rigid body, spun and pushed down once per wheel contact.

#include "engine/collider.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/routine.h"

class fallingCube : public engine::Behaviour {
 public:
  engine::Vector3 forceVals;  ///< x and z: world x and z of the push (N); y is not used
  float secsToWait = 0.4f;    ///< wait between a wheel contact and the fall (s of game time)

  void OnCollisionEnter(const engine::Collision& col) override;
  /// Waits secsToWait, then makes the block a body and gives it one spin and one downward push.
  engine::Routine delaytoFall();
  /// A dropped block hitting something slower than this (m/s) makes no sound.
  static constexpr float kKnockSpeed = 1.5f;

 private:
  friend struct TrackProbe;  // tests read the runtime state
  float randomForce = 0;     // the downward push last drawn (N, a whole number)
};
