#pragma once
// A carrier platform: a wheel on it raises the back gate, it rides along its
// own x axis past its stop marker (a fixed step per frame) and drops the front gate.

#include "engine/collider.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class GameObject;
}

class truckCarrier : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> backGate;   ///< gate raised when the ride starts
  engine::Ref<engine::GameObject> frontGate;  ///< gate lowered when the carrier arrives
  engine::Ref<engine::GameObject> targetObj;  ///< stop marker; only its world x is used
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
