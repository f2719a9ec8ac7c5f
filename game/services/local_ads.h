#pragma once
// Local stand-ins for the ad networks on a desktop: they "load" house ads for
// the maker's other game after a realistic delay, sometimes without a fill (the
// engine's Random decides, so a --seed run repeats), and show them as cards of
// the AdOverlay. The play-games stand-in has no service to sign in to.
//
// While cards are off (ads::cardsOn(), the default) they answer as networks with
// nothing to show: every load comes back without a fill, and the video placement
// reports ready with content that is not an advertisement, so a waiting video
// routine ends at once instead of waiting for the rest of the run. Cards off
// draw no random numbers, so they change nothing of a --seed run's ride.

#include <memory>
#include <string>
#include <vector>

#include "game/services/ad_networks.h"

namespace ads {

/// How the local networks fill their requests.
struct LocalFill {
  float minDelay = 0.6f;  ///< shortest load, real seconds
  float maxDelay = 2.5f;  ///< longest load, real seconds
  float fillRate = 0.8f;  ///< share of loads that bring an ad (0 to 1)
};

/// The local networks of one run.
Services makeLocalServices(LocalFill fill = {});
/// Networks that never have an ad (ads switched off).
Services makeEmptyServices();

}  // namespace ads
