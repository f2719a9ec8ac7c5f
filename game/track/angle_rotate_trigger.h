#pragma once
// A platform that, a delay after anything touches it, eases another object
// towards a target pose every frame for the rest of the scene.

#include "engine/collider.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class AngleRotateTrigger : public engine::Behaviour {
 public:
  float duration = 1;  ///< approach rate (1/s): share of the gap closed per second of frame time
  float delay = 0;     ///< wait between a contact and the start of motion (s of game time)
  engine::Ref<engine::GameObject> objectToMove;  ///< the object that moves
  engine::Ref<engine::Transform> targetObj;      ///< the pose approached, read afresh every frame

  void OnCollisionEnter(const engine::Collision& col) override;
  void Update() override;
  /// Waits delay, then lets the motion run.
  engine::Routine delaytoRotate();

 private:
  friend struct TrackProbe;  // tests read the runtime state
  bool canRotate = false;    // set once a wait is over; never cleared
  bool reportedObjectToMove_ = false;
  bool reportedTargetObj_ = false;
};
