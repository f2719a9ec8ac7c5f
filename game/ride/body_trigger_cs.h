#pragma once
// The rider's body trigger: anything but the finish, a coin or the rider's own
// head reaching it is a crash; the finish volume stops the bike instead.

#include "engine/component.h"

namespace engine {
class Collider;
}

/// What every BodyTriggerCs shares across scene loads; a run starts it afresh.
struct BodyTriggerCsShared {
  bool finish = false;
};

class BodyTriggerCs : public engine::Behaviour {
 public:
  /// The rider's body has reached the finish in this level.
  static inline BodyTriggerCsShared shared;
  static inline bool& finish = shared.finish;

  /// Shows the try-again background and plays the fail sound (a timed call 2 s after the crash).
  void ShoTryAgain();

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  friend struct RideProbe;
  bool nextLevel = false;  // the loaded scene is not the last of the scene list
};
