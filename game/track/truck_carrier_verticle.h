#pragma once
// A vertical carrier (a lift): as the carrier, but it rides along its own −z
// axis (placed pointing up) until its height passes its stop marker's.

#include "engine/collider.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class GameObject;
}

class truckCarrierVerticle : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> backGate;   ///< gate raised when the ride starts
  engine::Ref<engine::GameObject> frontGate;  ///< gate lowered when the carrier arrives
  engine::Ref<engine::GameObject> targetObj;  ///< stop marker; only its world y is used
  float posToIncrease = 0;                    ///< how far each gate travels (m)

  void OnCollisionEnter(const engine::Collision& col) override;
  void Update() override;
  /// Waits 2 s of game time, then starts counting frames and raises the back gate.
  engine::Routine delaytoMove();

 private:
  friend struct TrackProbe;    // tests read the runtime state
  bool collidedOnce = false;   // the first wheel contact happened; later ones are ignored
  bool canMove = false;        // the wait is over
  int count = 0;               // frames counted since canMove was set
  bool frontGateOpen = false;  // the front gate's drop was requested (once)
  bool reportedBackGate_ = false;
  bool reportedFrontGate_ = false;
  bool reportedTargetObj_ = false;
};
