// The lift is the shared ride along its own −z axis, measured in world y:
// levels place it with −z pointing up.

#include "game/track/truck_carrier_verticle.h"

namespace {
constexpr track::CarrierAxis kLift{
    "truckCarrierVerticle", &engine::Vector3::y, {0, 0, -0.1f}, "the lift stays put"};
}  // namespace

truckCarrierVerticle::truckCarrierVerticle() : CarrierRide(kLift) {}
