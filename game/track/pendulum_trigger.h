#pragma once
// The pendulum switch: the first wheel contact with any pendulum trigger
// releases every waiting pendulum for the rest of the run.

#include "engine/collider.h"
#include "engine/component.h"

/// What every pendulumTrigger shares across scene loads; a run starts it afresh.
struct pendulumTriggerShared {
  bool canMovePend = false;
};

class pendulumTrigger : public engine::Behaviour {
 public:
  /// On from the first wheel contact with any pendulum trigger until the game ends (survives scene loads).
  static inline pendulumTriggerShared shared;
  static inline bool& canMovePend = shared.canMovePend;

  void OnCollisionEnter(const engine::Collision& col) override;
};
