#pragma once
// A carrier platform: a wheel on it raises the back gate, it rides along its
// own x axis past its stop marker (a fixed step per frame) and drops the front gate.

#include "game/track/carrier_ride.h"

class truckCarrier : public track::CarrierRide {
 public:
  /// A flat carrier: measures world x, steps 0.1 m along its own x.
  truckCarrier();
};
