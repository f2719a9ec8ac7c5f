#pragma once
// Moves its object by a fixed vector every frame (not per second).

#include "engine/component.h"
#include "engine/math.h"

class MovingTrain : public engine::Behaviour {
 public:
  engine::Vector3 val;  ///< step along the object's own axes (m per frame)

  void Update() override;
};
