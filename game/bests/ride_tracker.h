#pragma once
// Rides along on the level's camera while the ride is kept: samples the bike's
// poses for the ghost of a best ride, moves the ghost of the best ride so far,
// and adds up the time ridden and the distance. Reads the ride, never touches it.
// While a replay is watched it tells the viewer so, and lets them leave.

#include "engine/component.h"

class rideTracker : public engine::Behaviour {
 public:
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnGUI() override;
  void OnApplicationQuit() override;
};
