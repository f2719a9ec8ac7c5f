/*
 * Initializes the shared video network once, and only where it is supported.
 */
#include "game/services/video_ads_setup.h"

void VideoAdsSetup::Start() {
  ads::VideoNetwork& v = *ads::services().video;
  if (v.isSupported() && !v.isInitialized()) v.initialize(androidGameId, testMode);
}
