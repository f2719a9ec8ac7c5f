/*
 * Makes the ride tracker and the not-saved notice known to the type registry under their class
 * names.
 */
#include "game/bests/register_bests_types.h"

#include "engine/gui.h"
#include "engine/reflection.h"
#include "game/bests/not_saved_notice.h"
#include "game/bests/ride_log.h"
#include "game/bests/ride_tracker.h"

void registerBestsTypes(engine::TypeRegistry& r) {
  r.add<rideTracker>("rideTracker");
  r.add<notSavedNotice>("notSavedNotice");
}
