#pragma once
// A vertical carrier (a lift): as the carrier, but it rides along its own −z
// axis (placed pointing up) until its height passes its stop marker's.

#include "game/track/carrier_ride.h"

class truckCarrierVerticle : public track::CarrierRide {
 public:
  /// A lift: measures world y, steps 0.1 m along its own −z.
  truckCarrierVerticle();
};
