// The flat carrier is the shared ride along its own x axis, measured in world x.

#include "game/track/truck_carrier.h"

namespace {
constexpr track::CarrierAxis kFlat{
    "truckCarrier", &engine::Vector3::x, {0.1f, 0, 0}, "the carrier stays put"};
}  // namespace

truckCarrier::truckCarrier() : CarrierRide(kFlat) {}
