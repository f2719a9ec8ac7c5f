// The one list of the game's component types, folder by folder; each folder
// registers its own types, its configurable fields and its methods callable by name.
// Registering starts nothing: a run starts with startGameRun.

#include "game/register_game_types.h"

#include "game/audio/register_audio_types.h"
#include "game/bests/register_bests_types.h"
#include "game/events/register_events_types.h"
#include "game/frontend/register_frontend_types.h"
#include "game/legacy/register_legacy_types.h"
#include "game/options/register_options_types.h"
#include "game/playtest/register_playtest_types.h"
#include "game/promo/register_promo_types.h"
#include "game/results/register_results_types.h"
#include "game/ride/register_ride_types.h"
#include "game/rigs/register_rigs_types.h"
#include "game/services/register_services_types.h"
#include "game/track/register_track_types.h"

void registerGameTypes(engine::TypeRegistry& r) {
  registerBestsTypes(r);
  registerRideTypes(r);
  registerTrackTypes(r);
  registerResultsTypes(r);
  registerOptionsTypes(r);
  registerFrontendTypes(r);
  registerPromoTypes(r);
  registerEventTypes(r);
  registerAudioTypes(r);
  registerServiceTypes(r);
  registerLegacyTypes(r);
  registerRigTypes(r);
  registerPlaytestTypes(r);
}
