#pragma once
// A piece that, a delay after anything touches it, eases itself towards a
// target pose every frame for the rest of the scene.

#include "game/track/pose_approach.h"

class circleComponent1 : public track::PoseApproach {
 public:
  /// A piece that moves its own object.
  circleComponent1() : PoseApproach("circleComponent1") {}
  void Update() override;
};
