#pragma once
// The finish line: a wheel crossing it ends the level; 1 s later the time is
// recorded and the results scene loads.

#include <string>

#include "engine/component.h"
#include "engine/routine.h"

namespace engine {
class Collider;
}

/// What every destinationCheck shares across scene loads; a run starts it afresh.
struct destinationCheckShared {
  std::string levelName;
  int totalSeconds = 0;
};

class destinationCheck : public engine::Behaviour {
 public:
  /// Name of the level scene holding the finish line.
  static inline destinationCheckShared shared;
  static inline std::string& levelName = shared.levelName;
  /// The level timer at the finish (whole seconds, 0 or negative).
  static inline int& totalSeconds = shared.totalSeconds;

  /// Waits 1 s, records the time and loads the results scene.
  engine::Routine finishLevel();

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  friend struct RideProbe;
  int levelNumber = 0;
};
