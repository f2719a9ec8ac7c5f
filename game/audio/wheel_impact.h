#pragma once
// Put on a bike's wheel by RideSounds: passes the speed of every new contact of the wheel, along
// the contact's normal, to the ride's sounds.

#include "engine/component.h"
#include "engine/object.h"

class RideSounds;

class WheelImpact : public engine::Behaviour {
 public:
  /// The ride's sounds to tell.
  engine::Ref<RideSounds> sounds;

  void OnCollisionEnter(const engine::Collision& collision) override;
};
