#include "game/run_state.h"

// Each class keeps its run-wide statics in one struct whose member initialisers are
// the first ride's values, so a run's start assigns each struct afresh and restates
// none of them; a static added to a struct is reset with it. Handles to live
// components are cleared too: they already read null once their object dies, but a
// run must not start with any trace of the last one.
//
// Left out on purpose: constants (saved-key names, event names, tables), and the
// options' values and touch-button memory, which reload when they see a new engine
// generation. OptionsPage::current_ and AdOverlay::current_ are private handles that
// read null once the last engine destroyed their objects.

#include "game/audio/bike_sel_sound.h"
#include "game/audio/just_sound.h"
#include "game/audio/mute.h"
#include "game/audio/result_sounds.h"
#include "game/audio/ride_sounds.h"
#include "game/audio/sounds.h"
#include "game/bests/ride_log.h"
#include "game/events/event_manager.h"
#include "game/frontend/loading.h"
#include "game/frontend/menu_page.h"
#include "game/frontend/selected_bike_data.h"
#include "game/frontend/selected_level_data.h"
#include "game/legacy/bikemove.h"
#include "game/legacy/legacy_ride.h"
#include "game/legacy/menu.h"
#include "game/legacy/newbike.h"
#include "game/legacy/smooth_follow_cs.h"
#include "game/legacy/wheel_visuals.h"
#include "game/options/key_bindings.h"
#include "game/promo/load_more_games.h"
#include "game/results/game_win.h"
#include "game/results/gamewinfinal.h"
#include "game/results/level_complete.h"
#include "game/ride/body_trigger_cs.h"
#include "game/ride/cam_trigger.h"
#include "game/ride/camer.h"
#include "game/ride/destination_check.h"
#include "game/ride/fittext.h"
#include "game/ride/motorcycle_controller.h"
#include "game/ride/try_again_pop.h"
#include "game/rigs/tilt_rigs.h"
#include "game/rigs/touch_rigs.h"
#include "game/services/ad_networks.h"
#include "game/services/game_configs.h"
#include "game/services/gs_config.h"
#include "game/track/pendulum_trigger.h"

namespace {

void resetRide() {
  camer::shared = {};
  Motorcycle_Controller::shared = {};
  TryAgainPop::shared = {};
  BodyTriggerCs::shared = {};
  camTrigger::shared = {};
  destinationCheck::shared = {};
  fittext::shared = {};
  pendulumTrigger::shared = {};
}

void resetFrontendAndResults() {
  selectedBikeData::shared = {};
  selectedLevelData::shared = {};
  Loading::shared = {};
  MenuPage::shared = {};
  // The two results screens share one template, so each keeps statics of its own.
  LevelComplete::shared = {};
  gamewinfinal::shared = {};
  gameWin::shared = {};
}

void resetAudioServicesAndPromo() {
  mute::shared = {};
  sounds::shared = {};
  RideSounds::shared = {};
  ResultSounds::shared = {};
  bikeSelSound::shared = {};
  justSound::shared = {};
  EventManager::shared = {};
  GameConfigs::shared = {};
  GSConfig::shared = {};
  loadMoreGames::shared = {};
}

void resetLegacy() {
  bikemove::shared = {};
  bikemove_3::shared = {};
  newbike::rideShared = {};
  newbikecopy::rideShared = {};
  newbike1::rideShared = {};
  newbike1::shared = {};
  legacyRideRules::shared = {};
  wheelalignment::shared = {};
  Menu::shared = {};
  SmoothFollowCs::shared = {};
  multipletouch::shared = {};
  multitouchdemo::shared = {};
  tiltleft::shared = {};
  tiltrigth::shared = {};
}

}  // namespace

void resetRunState() {
  resetRide();
  resetFrontendAndResults();
  resetAudioServicesAndPromo();
  resetLegacy();
  RideLog::resetRun();
  ads::resetRun();
  keyBindings::resetRun();
}
