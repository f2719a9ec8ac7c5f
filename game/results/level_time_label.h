#pragma once
// A stand-in for the results screens until they arrive: writes the recorded
// level time into the screen text on its object, unlocks the next level, and
// rides on to the next level on a tap or Space.

#include "engine/component.h"

class levelTimeLabel : public engine::Behaviour {
 public:
  void Start() override;
  void Update() override;
};
