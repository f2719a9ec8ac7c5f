/*
 * Copies the play-games identifiers from the settings into the shared statics and records a
 * successful sign-in.
 */
#include "game/services/gs_config.h"

#include "game/services/ad_networks.h"

void GSConfig::loadIdentifiers() {
  // LB_1 stands for the whole set: while it is empty, each call reads all six again.
  if (!LB_1.empty()) return;
  LB_1 = ads::setting("playgames.leaderboardId");
  ACH_1 = ads::setting("playgames.achievement1Id");
  ACH_2 = ads::setting("playgames.achievement2Id");
  ACH_3 = ads::setting("playgames.achievement3Id");
  ACH_4 = ads::setting("playgames.achievement4Id");
  ACH_5 = ads::setting("playgames.achievement5Id");
}

void GSConfig::Awake() { loadIdentifiers(); }

void GSConfig::authenticationSucceededEvent(const std::string&) { isSignG = true; }
