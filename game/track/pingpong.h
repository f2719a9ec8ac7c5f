#pragma once
// A screen element that shrinks and fades in, then pulses between two sizes,
// a new scale request every second replacing the one still running.

#include "engine/component.h"

class Pingpong : public engine::Behaviour {
 public:
  void Start() override;
  /// Scales back to the rest size over 2 s; youBlink2 follows in 1 s.
  void youBlink1();
  /// Shrinks slightly over 2 s; youBlink1 follows in 1 s.
  void youBlink2();
};
