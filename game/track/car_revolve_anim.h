#pragma once
// Turns its object by a fixed angle every frame (not per second).

#include "engine/component.h"

class carRevolveAnim : public engine::Behaviour {
 public:
  float y = 0;  ///< turn about the object's own y axis (degrees per frame)
  float z = 0;  ///< turn about the object's own z axis (degrees per frame)

  void Update() override;
};
