#include "game/state/run_state.h"

// Design note. Each static keeps its design name in its own class, so a run's start
// has to name them all here; a static left out survives into the next engine of the
// same process (a second test, a second run of the runner) and the two runs differ.
// Values are the member initialisers', repeated: a changed initialiser must change
// here too.
// Handles to live components are cleared as well: they already read null once their
// object dies, but a run must not start with any trace of the last one.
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
  camer::mee = nullptr;
  camer::savePoint1 = camer::savePoint2 = false;
  camer::LevelName.clear();
  camer::currentlevel = 0;
  camer::gamePause = false;
  camer::roundedRestSeconds = 0;
  camer::helpDisplayed = camer::startingAudio = false;
  camer::startTime = camer::restSeconds = 0;
  Motorcycle_Controller::crash = Motorcycle_Controller::crashed = false;
  Motorcycle_Controller::isControllable = true;
  Motorcycle_Controller::onGround = false;
  Motorcycle_Controller::direction = 1;
  TryAgainPop::showingTryAgain = false;
  BodyTriggerCs::finish = false;
  camTrigger::iscirclepoint = false;
  destinationCheck::levelName.clear();
  destinationCheck::totalSeconds = 0;
  fittext::sizing = WidthScaledSizing{};
  pendulumTrigger::canMovePend = false;
}

// The two results screens share one template, so each keeps statics of its own.
template <class Screen>
void resetResultsScreen() {
  Screen::levelscore = 0;
  Screen::levelcomplete = false;
  Screen::unlocklevel = 0;
  Screen::fromLevelComplete = false;
  Screen::nextLevel.clear();
}

void resetFrontendAndResults() {
  selectedBikeData::selectedbike.clear();
  selectedBikeData::fbShareButton = nullptr;
  selectedBikeData::cameFromLevelCompeter = false;
  selectedBikeData::mee = nullptr;
  selectedBikeData::playBtn2 = nullptr;
  selectedLevelData::selectedlevel.clear();
  Loading::levelName = "";
  MenuPage::showedmenu = 0;
  resetResultsScreen<LevelComplete>();
  resetResultsScreen<gamewinfinal>();
  gameWin::levelscore = 0;
  gameWin::levelcomplete = false;
  gameWin::unlocklevel = 0;
}

void resetAudioServicesAndPromo() {
  mute::mute1 = false;
  mute::Mee = nullptr;
  sounds::SoundSource = nullptr;
  RideSounds::mee = nullptr;
  ResultSounds::mee = nullptr;
  bikeSelSound::mee = nullptr;
  justSound::mee = nullptr;
  EventManager::instance = nullptr;
  EventManager::_created = false;
  GameConfigs::mee = nullptr;
  for (std::string* id : {&GSConfig::LB_1, &GSConfig::ACH_1, &GSConfig::ACH_2, &GSConfig::ACH_3, &GSConfig::ACH_4,
                          &GSConfig::ACH_5})
    id->clear();
  GSConfig::isSignG = false;
  loadMoreGames::gameimgPath.clear();
  loadMoreGames::gameLinkTo.clear();
  loadMoreGames::imageIsAvailable = false;
}

template <class Bike>
void resetBikemove() {
  Bike::accelarate = Bike::brake = false;
  Bike::levecompletecheck = 1;
}

void resetLegacy() {
  resetBikemove<bikemove>();
  resetBikemove<bikemove_3>();
  newbike::isair = newbikecopy::isair = newbike1::isair = false;
  newbike1::accelarate = false;
  legacyRideRules::levecompletecheck = 1;
  wheelalignment::isair = false;
  Menu::showedmenu = 0;
  SmoothFollowCs::savePoint1 = SmoothFollowCs::savePoint2 = false;
  SmoothFollowCs::gamePause = false;
  SmoothFollowCs::startTime = SmoothFollowCs::restSeconds = 0;
  SmoothFollowCs::roundedRestSeconds = 0;
  SmoothFollowCs::instance = nullptr;
  multipletouch::acc = multipletouch::left = multipletouch::right = false;
  multitouchdemo::accelG = multitouchdemo::deAccelG = multitouchdemo::Left = multitouchdemo::Right = false;
  tiltleft::leftrot = false;
  tiltrigth::rightrot = false;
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
