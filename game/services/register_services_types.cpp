/*
 * Fills the registry it is handed with the ad and sign-in components: each type is added under a
 * string name, then chained calls attach the methods and fields that can be reached by name. The
 * strings stand apart from the C++ identifiers, so renaming a member leaves its registered name
 * unchanged until the string is edited too.
 */
#include "game/services/register_services_types.h"

#include "engine/gui.h"
#include "engine/reflection.h"
#include "game/services/ad_overlay.h"
#include "game/services/game_configs.h"
#include "game/services/gs_config.h"
#include "game/services/video_ads_setup.h"

void registerServiceTypes(engine::TypeRegistry& r) {
  r.add<GameConfigs>("GameConfigs")
      .method("ShowAd", &GameConfigs::ShowAd)
      .method("ShowVideoAd", &GameConfigs::ShowVideoAd)
      .method("ShowVideoAdNow", &GameConfigs::ShowVideoAdNow)
      .method("ShowMoreGames", &GameConfigs::ShowMoreGames)
      .method("LoadMenu", &GameConfigs::LoadMenu)
      .method("RequestAd", &GameConfigs::RequestAd)
      .method("RequestAdA", &GameConfigs::RequestAdA)
      .method("RequestAdB", &GameConfigs::RequestAdB)
      .method("LoadInterstitialC", &GameConfigs::LoadInterstitialC)
      .method("ShowAdA", &GameConfigs::ShowAdA)
      .method("ShowAdB", &GameConfigs::ShowAdB)
      .method("ShowInterstitialC", &GameConfigs::ShowInterstitialC)
      .method("ShowAdWhenReady", &GameConfigs::ShowAdWhenReady);
  // The two game ids are not registered, so this table exposes testMode alone.
  r.add<VideoAdsSetup>("VideoAdsSetup").field("testMode", &VideoAdsSetup::testMode);
  r.add<GSConfig>("GSConfig").method("authenticationSucceededEvent", &GSConfig::authenticationSucceededEvent);
  r.add<AdOverlay>("AdOverlay")
      .field("interstitialCloseDelay", &AdOverlay::interstitialCloseDelay)
      .field("videoLength", &AdOverlay::videoLength);
}
