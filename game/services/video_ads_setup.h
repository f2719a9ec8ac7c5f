#pragma once
// Starts the video ad network with the game's id when its component starts.

#include <string>

#include "engine/component.h"
#include "game/services/ad_networks.h"

class VideoAdsSetup : public engine::Behaviour {
 public:
  std::string androidGameId = ads::setting("ads.video.gameId");  ///< the game's id at the video network
  std::string iosGameId = ads::setting("ads.video.gameId");      ///< the same id (one game on both stores)
  bool testMode = false;                                         ///< run the video network in test mode

  void Start() override;
};
