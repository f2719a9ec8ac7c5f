// The one list of the game's component types: each type, its configurable
// fields and its methods callable by name (timed calls, messages). Grouped by
// subsystem; within a group, in the order the types appear in their folder.

#include "game/register_game_types.h"

#include "engine/reflection.h"

// run-wide state (game/state)
#include "game/state/run_state.h"
// bests (game/bests)
#include "game/bests/not_saved_notice.h"
#include "game/bests/ride_log.h"
#include "game/bests/ride_tracker.h"
// the plan player of tools/playtest (game/playtest)
#include "game/playtest/plan_player.h"

// ride (game/ride)
#include "game/ride/body_trigger_cs.h"
#include "game/ride/cam_trigger.h"
#include "game/ride/camer.h"
#include "game/ride/danger_alert.h"
#include "game/ride/destination_check.h"
#include "game/ride/fittext.h"
#include "game/ride/forpause.h"
#include "game/ride/motorcycle_controller.h"
#include "game/ride/pause_screen.h"
#include "game/ride/stuck_prompt.h"
#include "game/ride/try_again_pop.h"

// results (game/results)
#include "game/results/gamewinfinal.h"
#include "game/results/game_win.h"
#include "game/results/level_complete.h"

// track (game/track)
#include "game/track/angle_rotate_trigger.h"
#include "game/track/car_revolve_anim.h"
#include "game/track/circle_component1.h"
#include "game/track/falling_cube.h"
#include "game/track/falling_object_trigger.h"
#include "game/track/moving_train.h"
#include "game/track/pend.h"
#include "game/track/pendulum_trigger.h"
#include "game/track/pingpong.h"
#include "game/track/pingpong_move.h"
#include "game/track/spring_push.h"
#include "game/track/steps.h"
#include "game/track/track_fill.h"
#include "game/track/track_fill2.h"
#include "game/track/truck_carrier.h"
#include "game/track/truck_carrier_verticle.h"

// legacy front end and the start screen (game/legacy)
#include "game/legacy/levels.h"
#include "game/legacy/menu.h"
#include "game/legacy/select_car.h"
#include "game/legacy/settings_allign.h"
#include "game/legacy/start.h"

// frontend start-up and loading, promo, events, audio, services (game/frontend, game/promo, game/events,
// game/audio, game/services)
#include "game/audio/bike_sel_sound.h"
#include "game/audio/just_sound.h"
#include "game/audio/mute.h"
#include "game/audio/result_sounds.h"
#include "game/audio/ride_sounds.h"
#include "game/audio/sounds.h"
#include "game/audio/wheel_impact.h"
#include "game/events/event_manager.h"
#include "game/frontend/adsetup_to_menu.h"
#include "game/frontend/gc_image.h"
#include "game/frontend/help_pop.h"
#include "game/frontend/loading.h"
#include "game/frontend/menu_page.h"
#include "game/frontend/promise_loading.h"
#include "game/frontend/selected_bike_data.h"
#include "game/frontend/selected_level_data.h"
#include "game/options/options_page.h"
#include "game/promo/load_more_games.h"
#include "game/promo/m_games_strip.h"
#include "game/promo/moregames_btn.h"
#include "game/promo/promo_allignment.h"
#include "game/promo/savedata.h"
#include "game/promo/xml_bg.h"
#include "game/services/ad_overlay.h"
#include "game/services/game_configs.h"
#include "game/services/gs_config.h"
#include "game/services/video_ads_setup.h"

// alternative rides and touch rigs (game/legacy, game/rigs)
#include "game/legacy/bikemove.h"
#include "game/legacy/legacy_follow_cam.h"
#include "game/legacy/legacy_ride.h"
#include "game/legacy/newbike.h"
#include "game/legacy/smooth_follow_cs.h"
#include "game/legacy/wheel_visuals.h"
#include "game/rigs/demo_pad_drive.h"
#include "game/rigs/empty_components.h"
#include "game/rigs/pick_behind.h"
#include "game/rigs/tilt_rigs.h"
#include "game/rigs/touch_rigs.h"

using engine::TypeRegistry;

namespace {
// The twins' fields and methods live in their shared base: seen through the twin.
template <class Twin, class F>
F Twin::*own(F ResultsScreen<Twin>::*m) {
  return m;
}
template <class Twin, class R, class... A>
auto ownFn(R (ResultsScreen<Twin>::*fn)(A...)) -> R (Twin::*)(A...) {
  return fn;
}

template <class Twin>
void registerResultsScreen(engine::TypeBuilder<Twin> b) {
  using S = ResultsScreen<Twin>;
  b.field("tex1", own<Twin>(&S::tex1))
      .field("starTex1", own<Twin>(&S::starTex1))
      .field("starTex2", own<Twin>(&S::starTex2))
      .field("starTex3", own<Twin>(&S::starTex3))
      .field("starTex4", own<Twin>(&S::starTex4))
      .field("starTex5", own<Twin>(&S::starTex5))
      .field("cam", own<Twin>(&S::cam))
      .field("lCompleteBg", own<Twin>(&S::lCompleteBg))
      .field("title", own<Twin>(&S::title))
      .field("playBtn", own<Twin>(&S::playBtn))
      .field("Lcbike", own<Twin>(&S::Lcbike))
      .field("mGamesBtn", own<Twin>(&S::mGamesBtn))
      .field("lBoard", own<Twin>(&S::lBoard))
      .field("achivements", own<Twin>(&S::achivements))
      .field("google", own<Twin>(&S::google))
      .field("LCscore", own<Twin>(&S::LCscore))
      .field("LCTitle", own<Twin>(&S::LCTitle))
      .field("LCtotalscore", own<Twin>(&S::LCtotalscore))
      .field("resetbutton", own<Twin>(&S::resetbutton))
      .field("ShareonFB", own<Twin>(&S::ShareonFB))
      .field("homebtn", own<Twin>(&S::homebtn))
      .field("rating", own<Twin>(&S::rating))
      .field("notSignedIn", own<Twin>(&S::notSignedIn))
      .field("GsignedIn", own<Twin>(&S::GsignedIn))
      .field("moreGamesCamera", own<Twin>(&S::moreGamesCamera))
      .field("newMgPoses", own<Twin>(&S::newMgPoses))
      .field("selectedOverColor", own<Twin>(&S::selectedOverColor))
      .field("myFont", own<Twin>(&S::myFont))
      .method("lvlcompletein", ownFn<Twin>(&S::lvlcompletein))
      .method("resolutionIndependent", ownFn<Twin>(&S::resolutionIndependent))
      .method("showRating", ownFn<Twin>(&S::showRating))
      .method("scoreposs", ownFn<Twin>(&S::scoreposs))
      .method("submitScore", ownFn<Twin>(&S::submitScore))
      .method("runActions", ownFn<Twin>(&S::runActions))
      .method("authenticationSucceededEvent", ownFn<Twin>(&S::authenticationSucceededEvent));
}
// A field of a shared base, seen through the component type that registers it.
template <class D, class F, class B>
F D::*via(F B::*m) {
  return m;
}

// The twin track pieces: each pair shares one base, so one list of its fields.
template <class Carrier>
void registerCarrier(engine::TypeBuilder<Carrier> b) {
  b.field("backGate", via<Carrier>(&Carrier::backGate))
      .field("frontGate", via<Carrier>(&Carrier::frontGate))
      .field("targetObj", via<Carrier>(&Carrier::targetObj))
      .field("posToIncrease", via<Carrier>(&Carrier::posToIncrease))
      .method("delaytoMove", via<Carrier>(&Carrier::delaytoMove));
}

template <class Fill>
void registerTrackFill(engine::TypeBuilder<Fill> b) {
  b.field("axisToMove", via<Fill>(&Fill::axisToMove))
      .field("objectToMove", via<Fill>(&Fill::objectToMove))
      .field("refObject", via<Fill>(&Fill::refObject))
      .field("timeTravel", via<Fill>(&Fill::timeTravel));
}

template <class Bike>
void registerBikemove(engine::TypeBuilder<Bike> b) {
  b.field("frontwheel", via<Bike>(&Bike::frontwheel))
      .field("rearwheel", via<Bike>(&Bike::rearwheel))
      .field("gearratio", via<Bike>(&Bike::gearratio))
      .field("engtorque", via<Bike>(&Bike::engtorque))
      .field("maxengrpm", via<Bike>(&Bike::maxengrpm))
      .field("minengrpm", via<Bike>(&Bike::minengrpm))
      .field("mass", via<Bike>(&Bike::mass))
      .field("tiltvalue", via<Bike>(&Bike::tiltvalue))
      .method("shiftgears", via<Bike>(&Bike::shiftgears));
}

template <class Bike>
engine::TypeBuilder<Bike> registerNewbike(engine::TypeBuilder<Bike> b) {
  b.field("CoM", via<Bike>(&Bike::CoM))
      .field("WheelF", via<Bike>(&Bike::WheelF))
      .field("WheelR", via<Bike>(&Bike::WheelR))
      .field("WFmesh", via<Bike>(&Bike::WFmesh))
      .field("WRmesh", via<Bike>(&Bike::WRmesh))
      .field("Gears", via<Bike>(&Bike::Gears))
      .field("Torque", via<Bike>(&Bike::Torque))
      .field("MaxTorque", via<Bike>(&Bike::MaxTorque))
      .field("engtorque", via<Bike>(&Bike::engtorque))
      .field("engrpm", via<Bike>(&Bike::engrpm))
      .field("mass", via<Bike>(&Bike::mass))
      .method("shiftgears", via<Bike>(&Bike::shiftgears));
  return b;
}
}  // namespace

void registerGameTypes(TypeRegistry& r) {
  // Every engine the game runs in registers its types here first, so this is where a run starts.
  resetRunState();
  // ---- bests (game/bests): the ride log hooks every scene start of this engine ----
  r.add<rideTracker>("rideTracker");
  r.add<notSavedNotice>("notSavedNotice");
  RideLog::install();
  // ---- playtest (game/playtest): put in the game only by --plan / --plan-trace ----
  r.add<planPlayer>("planPlayer");
  r.add<planWheelContact>("planWheelContact");
  // ---- state (game/state) ----
  // ---- ride (game/ride) ----
  r.add<BodyTriggerCs>("BodyTriggerCs").method("ShoTryAgain", &BodyTriggerCs::ShoTryAgain);
  r.add<camTrigger>("camTrigger");
  auto camerType = r.add<camer>("camer");
  camerType.field("isLevelStart", &camer::isLevelStart)
      .field("noSavePoints", &camer::noSavePoints)
      .field("playAreaSound", &camer::playAreaSound)
      .field("levelFailSound", &camer::levelFailSound)
      .field("myFont", &camer::myFont)
      .field("relCameraPos", &camer::relCameraPos)
      .method("playPlayAreaSound", &camer::playPlayAreaSound)
      .method("playLevelFailSound", &camer::playLevelFailSound)
      .method("ResetTimer", &camer::ResetTimer);
  engine::registerStyleFields(camerType, "pauseStyle", &camer::pauseStyle);
  r.add<DangerAlert>("DangerAlert")
      .field("dangerLight", &DangerAlert::dangerLight)
      .field("refObject", &DangerAlert::refObject);
  r.add<destinationCheck>("destinationCheck");
  r.add<fittext>("fittext");
  r.add<forpause>("forpause").field("menu", &forpause::menu);
  r.add<Motorcycle_Controller>("Motorcycle_Controller")
      .field("body", &Motorcycle_Controller::body)
      .field("frontFork", &Motorcycle_Controller::frontFork)
      .field("rearFork", &Motorcycle_Controller::rearFork)
      .field("frontWheel", &Motorcycle_Controller::frontWheel)
      .field("rearWheel", &Motorcycle_Controller::rearWheel)
      .field("hips", &Motorcycle_Controller::hips)
      .field("leftHand", &Motorcycle_Controller::leftHand)
      .field("rightHand", &Motorcycle_Controller::rightHand)
      .field("leftFoot", &Motorcycle_Controller::leftFoot)
      .field("rightFoot", &Motorcycle_Controller::rightFoot)
      .field("dirt", &Motorcycle_Controller::dirt)
      .field("throttleTexture", &Motorcycle_Controller::throttleTexture)
      .field("brakeTexture", &Motorcycle_Controller::brakeTexture)
      .field("leftTexture", &Motorcycle_Controller::leftTexture)
      .field("rightTexture", &Motorcycle_Controller::rightTexture)
      .field("buttonDrive", &Motorcycle_Controller::buttonDrive)
      .field("buttonDriveBackwards", &Motorcycle_Controller::buttonDriveBackwards)
      .field("buttonTurnRight", &Motorcycle_Controller::buttonTurnRight)
      .field("buttonTurnLeft", &Motorcycle_Controller::buttonTurnLeft)
      .field("speed", &Motorcycle_Controller::speed)
      .field("frontTireSpeed", &Motorcycle_Controller::frontTireSpeed)
      .field("inAirRotationSpeed", &Motorcycle_Controller::inAirRotationSpeed)
      .field("ongroundRotationSpeed", &Motorcycle_Controller::ongroundRotationSpeed)
      .field("stuntmode", &Motorcycle_Controller::stuntmode)
      .field("is2D", &Motorcycle_Controller::is2D);
  r.add<pauseScreen>("pauseScreen");
  r.add<StuckPrompt>("StuckPrompt")
      .field("stillSeconds", &StuckPrompt::stillSeconds)
      .field("headway", &StuckPrompt::headway)
      .field("labelSavePoint", &StuckPrompt::labelSavePoint)
      .field("labelStart", &StuckPrompt::labelStart)
      .field("font", &StuckPrompt::font)
      .field("plate", &StuckPrompt::plate);
  r.add<TryAgainPop>("TryAgainPop");
  // ---- track (game/track) ----
  r.add<AngleRotateTrigger>("AngleRotateTrigger")
      .field("duration", via<AngleRotateTrigger>(&AngleRotateTrigger::duration))
      .field("delay", via<AngleRotateTrigger>(&AngleRotateTrigger::delay))
      .field("objectToMove", &AngleRotateTrigger::objectToMove)
      .field("targetObj", via<AngleRotateTrigger>(&AngleRotateTrigger::targetObj))
      .method("delaytoRotate", via<AngleRotateTrigger>(&AngleRotateTrigger::delaytoRotate));
  r.add<carRevolveAnim>("carRevolveAnim").field("y", &carRevolveAnim::y).field("z", &carRevolveAnim::z);
  r.add<circleComponent1>("circleComponent1")
      .field("duration", via<circleComponent1>(&circleComponent1::duration))
      .field("delay", via<circleComponent1>(&circleComponent1::delay))
      .field("targetObj", via<circleComponent1>(&circleComponent1::targetObj))
      .method("delaytoRotate", via<circleComponent1>(&circleComponent1::delaytoRotate));
  r.add<fallingCube>("fallingCube")
      .field("forceVals", &fallingCube::forceVals)
      .field("secsToWait", &fallingCube::secsToWait)
      .method("delaytoFall", &fallingCube::delaytoFall);
  r.add<fallingObjectTrigger>("fallingObjectTrigger")
      .field("objtoFall", &fallingObjectTrigger::objtoFall)
      .field("forceVals", &fallingObjectTrigger::forceVals)
      .method("delaytoFall", &fallingObjectTrigger::delaytoFall)
      .method("fun", &fallingObjectTrigger::fun);
  r.add<MovingTrain>("MovingTrain").field("val", &MovingTrain::val);
  r.add<Pend>("Pend")
      .field("angle", &Pend::angle)
      .field("speed", &Pend::speed)
      .field("factor", &Pend::factor)
      .field("Angles", &Pend::Angles)
      .field("pendTrigger", &Pend::pendTrigger);
  r.add<pendulumTrigger>("pendulumTrigger");
  r.add<pingPongMove>("pingPongMove")
      .field("speed", &pingPongMove::speed)
      .field("factor", &pingPongMove::factor)
      .field("startPos", &pingPongMove::startPos)
      .field("endPos", &pingPongMove::endPos)
      .field("isTriggerControled", &pingPongMove::isTriggerControled);
  r.add<Pingpong>("Pingpong")
      .method("youBlink1", &Pingpong::youBlink1)
      .method("youBlink2", &Pingpong::youBlink2);
  r.add<springPush>("springPush")
      .field("bikeBody", &springPush::bikeBody)
      .field("force", &springPush::force)
      .field("Delay", &springPush::Delay)
      .field("totalTime", &springPush::totalTime);
  r.add<steps>("steps").field("objectToMove", &steps::objectToMove).field("xPos", &steps::xPos);
  registerTrackFill(r.add<TrackFill>("TrackFill"));
  registerTrackFill(r.add<TrackFill2>("TrackFill2"));
  registerCarrier(r.add<truckCarrier>("truckCarrier"));
  registerCarrier(r.add<truckCarrierVerticle>("truckCarrierVerticle"));
  // ---- results (game/results) ----
  registerResultsScreen(r.add<LevelComplete>("LevelComplete").field("lvlcomplete", &LevelComplete::lvlcomplete));
  registerResultsScreen(r.add<gamewinfinal>("gamewinfinal").field("gamewin", &gamewinfinal::gamewin));
  r.add<gameWin>("gameWin")
      .field("playBtn", &gameWin::playBtn)
      .field("LCscore", &gameWin::LCscore)
      .field("LCTitle", &gameWin::LCTitle)
      .field("LCtotalscore", &gameWin::LCtotalscore)
      .field("_titlePos", &gameWin::_titlePos)
      .field("_mGamesPos", &gameWin::_mGamesPos)
      .field("_achivementsPos", &gameWin::_achivementsPos)
      .field("_lBoardPos", &gameWin::_lBoardPos)
      .field("_LcbikePos", &gameWin::_LcbikePos)
      .field("_resetButtonPos", &gameWin::_resetButtonPos)
      .field("_homeBtnPos", &gameWin::_homeBtnPos)
      .field("selectedOverColor", &gameWin::selectedOverColor)
      .field("myFont", &gameWin::myFont)
      .method("showRating", &gameWin::showRating);
  // ---- frontend (game/frontend) ----
  r.add<OptionsPage>("OptionsPage")
      .field("revertSeconds", &OptionsPage::revertSeconds)
      .field("captureSeconds", &OptionsPage::captureSeconds);
  r.add<MenuPage>("MenuPage")
      .field("menu", &MenuPage::menu)
      .field("lvlselection", &MenuPage::lvlselection)
      .field("settings", &MenuPage::settings)
      .field("lvlcomplete", &MenuPage::lvlcomplete)
      .field("lvlfail", &MenuPage::lvlfail)
      .field("upgrade", &MenuPage::upgrade)
      .field("menubg", &MenuPage::menubg)
      .field("strip", &MenuPage::strip)
      .field("ugbike1", &MenuPage::ugbike1)
      .field("ugbike2", &MenuPage::ugbike2)
      .field("ugbike3", &MenuPage::ugbike3)
      .field("ugbike4", &MenuPage::ugbike4)
      .field("ugbike5", &MenuPage::ugbike5)
      .field("ugbike6", &MenuPage::ugbike6)
      .field("ugbike7", &MenuPage::ugbike7)
      .field("ugbike8", &MenuPage::ugbike8)
      .field("totalscore", &MenuPage::totalscore)
      .field("light", &MenuPage::light)
      .field("cam", &MenuPage::cam)
      .field("bikedetailsmainposs", &MenuPage::bikedetailsmainposs)
      .field("nextAndPrevBtn", &MenuPage::nextAndPrevBtn)
      .field("moreGamesCamera", &MenuPage::moreGamesCamera)
      .field("newMgPoses", &MenuPage::newMgPoses)
      .field("Mutetex", &MenuPage::Mutetex)
      .method("menuin", &MenuPage::menuin)
      .method("menuout", &MenuPage::menuout)
      .method("levelselectionin", &MenuPage::levelselectionin)
      .method("levelselectionout", &MenuPage::levelselectionout)
      .method("settingsin", &MenuPage::settingsin)
      .method("settingsout", &MenuPage::settingsout)
      .method("upgradein", &MenuPage::upgradein)
      .method("upgradeout", &MenuPage::upgradeout)
      .method("setingbool", &MenuPage::setingbool)
      .method("upgradebool", &MenuPage::upgradebool)
      .method("upgradegone", &MenuPage::upgradegone)
      .method("lightmove1", &MenuPage::lightmove1)
      .method("lightmove2", &MenuPage::lightmove2)
      .method("resolutionIndependent", &MenuPage::resolutionIndependent)
      .method("forstartingbikes", &MenuPage::forstartingbikes)
      .method("lvl1to15in", &MenuPage::lvl1to15in)
      .method("lvl1to15out", &MenuPage::lvl1to15out)
      .method("lvlsunloak", &MenuPage::lvlsunloak)
      .method("lvlcountincrease", &MenuPage::lvlcountincrease)
      .method("lvlcountdecrease", &MenuPage::lvlcountdecrease)
      .method("nextpress", &MenuPage::nextpress)
      .method("prevclicked", &MenuPage::prevclicked)
      .method("bikesin", &MenuPage::bikesin)
      .method("forbikeunloak", &MenuPage::forbikeunloak)
      .method("forbikeunloakpre", &MenuPage::forbikeunloakpre)
      .method("bikecountincrese", &MenuPage::bikecountincrese)
      .method("bikecountdecrz", &MenuPage::bikecountdecrz)
      .method("runActionsFun", &MenuPage::runActionsFun)
      .method("change3d", &MenuPage::change3d)
      .method("change3d1", &MenuPage::change3d1)
      .method("callfalse", &MenuPage::callfalse)
      .method("bikeugeffect", &MenuPage::bikeugeffect);
  r.add<selectedBikeData>("selectedBikeData")
      .field("bikesUnlocked", &selectedBikeData::bikesUnlocked)
      .field("lockTex2", &selectedBikeData::lockTex2)
      .field("lockTex3", &selectedBikeData::lockTex3)
      .field("lockTex4", &selectedBikeData::lockTex4)
      .field("lockTex5", &selectedBikeData::lockTex5)
      .field("lockTex6", &selectedBikeData::lockTex6)
      .field("lockTex7", &selectedBikeData::lockTex7)
      .field("lockTex8", &selectedBikeData::lockTex8)
      .field("checkLocksAtStart", &selectedBikeData::checkLocksAtStart)
      .method("goToOtherLevel", &selectedBikeData::goToOtherLevel)
      .method("checkBikesLockStatus", &selectedBikeData::checkBikesLockStatus)
      .method("unlockShareBike", &selectedBikeData::unlockShareBike);
  r.add<selectedLevelData>("selectedLevelData")
      .field("levelScenePrefix", &selectedLevelData::levelScenePrefix)
      .method("checkLevelStatus", &selectedLevelData::checkLevelStatus);
  r.add<AdsetupToMenu>("AdsetupToMenu")
      .field("loadingImg", &AdsetupToMenu::loadingImg)
      .method("LoadMenu", &AdsetupToMenu::LoadMenu);
  r.add<Loading>("Loading");
  r.add<PromiseLoading>("PromiseLoading")
      .field("zeltologo", &PromiseLoading::zeltologo)
      .field("plystore", &PromiseLoading::plystore)
      .field("loadingTxt", &PromiseLoading::loadingTxt)
      .field("thisCam", &PromiseLoading::thisCam)
      .method("changeCamColor", &PromiseLoading::changeCamColor)
      .method("loadingprogress", &PromiseLoading::loadingprogress);
  r.add<gcImage>("gcImage");
  r.add<helpPop>("helpPop");
  // ---- promo (game/promo) ----
  r.add<loadMoreGames>("loadMoreGames")
      .method("LoadFeed", &loadMoreGames::LoadFeed)
      .method("LoadImage", &loadMoreGames::LoadImage);
  r.add<mGamesStrip>("mGamesStrip")
      .field("gameImg", &mGamesStrip::gameImg)
      .field("gameName", &mGamesStrip::gameName)
      .field("gameDes", &mGamesStrip::gameDes)
      .field("gameLinkTo", &mGamesStrip::gameLinkTo)
      .method("LoadImage", &mGamesStrip::LoadImage);
  r.add<moregamesBtn>("moregamesBtn")
      .field("count", &moregamesBtn::count)
      .field("countext", &moregamesBtn::countext)
      .field("notification", &moregamesBtn::notification);
  r.add<promoAllignment>("promoAllignment");
  r.add<xmlBg>("xmlBg");
  r.add<savedata>("savedata");
  // ---- events (game/events) ----
  r.add<EventManager>("EventManager")
      .field("allowSingleton", &EventManager::allowSingleton)
      .field("allowWarningOutputs", &EventManager::allowWarningOutputs)
      .field("allowDebugOutputs", &EventManager::allowDebugOutputs)
      .field("allowAutoCleanUp", &EventManager::allowAutoCleanUp);
  // ---- the older start screen (game/legacy) ----
  {
    auto startType = r.add<start>("start");
    engine::registerStyleFields(startType, "style", &start::style);
  }
  // ---- audio (game/audio) ----
  r.add<mute>("mute")
      .field("muteTex", &mute::muteTex)
      .field("unMuteTex", &mute::unMuteTex)
      .method("Mutefunc", &mute::Mutefunc)
      .field("ownPress", &mute::ownPress)
      .method("Unmutefunc", &mute::Unmutefunc);
  r.add<sounds>("sounds").field("SoundClip", &sounds::SoundClip);
  r.add<bikeSelSound>("bikeSelSound")
      .field("nextBikeSound", &bikeSelSound::nextBikeSound)
      .field("nextLevelSound", &bikeSelSound::nextLevelSound)
      .method("playBikeSound", &bikeSelSound::playBikeSound)
      .method("playLevelSound", &bikeSelSound::playLevelSound);
  r.add<justSound>("justSound").field("stuntSound", &justSound::stuntSound);
  r.add<RideSounds>("RideSounds")
      .field("engineClip", &RideSounds::engineClip)
      .field("landClip", &RideSounds::landClip)
      .field("crashClip", &RideSounds::crashClip)
      .field("flipClip", &RideSounds::flipClip)
      .field("savePointClip", &RideSounds::savePointClip)
      .field("blockClip", &RideSounds::blockClip)
      .field("springClip", &RideSounds::springClip)
      .field("bridgeClip", &RideSounds::bridgeClip)
      .field("idlePitch", &RideSounds::idlePitch)
      .field("revPitch", &RideSounds::revPitch)
      .field("revSpin", &RideSounds::revSpin)
      .field("throttlePitch", &RideSounds::throttlePitch)
      .field("airWhine", &RideSounds::airWhine)
      .field("idleVolume", &RideSounds::idleVolume)
      .field("revVolume", &RideSounds::revVolume)
      .field("riseRate", &RideSounds::riseRate)
      .field("fallRate", &RideSounds::fallRate)
      .field("landVolume", &RideSounds::landVolume)
      .field("hardLanding", &RideSounds::hardLanding)
      .field("chimeVolume", &RideSounds::chimeVolume)
      .field("pieceVolume", &RideSounds::pieceVolume)
      .field("voices", &RideSounds::voices);
  r.add<WheelImpact>("WheelImpact").field("sounds", &WheelImpact::sounds);
  r.add<ResultSounds>("ResultSounds")
      .field("completeClip", &ResultSounds::completeClip)
      .field("starClip", &ResultSounds::starClip)
      .field("volume", &ResultSounds::volume)
      .field("starGap", &ResultSounds::starGap)
      .field("voices", &ResultSounds::voices);
  // ---- services (game/services) ----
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
  r.add<VideoAdsSetup>("VideoAdsSetup").field("testMode", &VideoAdsSetup::testMode);
  r.add<GSConfig>("GSConfig").method("authenticationSucceededEvent", &GSConfig::authenticationSucceededEvent);
  r.add<AdOverlay>("AdOverlay")
      .field("interstitialCloseDelay", &AdOverlay::interstitialCloseDelay)
      .field("videoLength", &AdOverlay::videoLength);
  // ---- alternative rides and touch rigs (game/legacy, game/rigs) ----
  auto followType = r.add<SmoothFollowCs>("SmoothFollowCs");
  followType.field("player", &SmoothFollowCs::player)
      .field("distance", &SmoothFollowCs::distance)
      .field("height", &SmoothFollowCs::height)
      .field("heightDamping", &SmoothFollowCs::heightDamping)
      .field("rotationDamping", &SmoothFollowCs::rotationDamping)
      .field("noSavePoints", &SmoothFollowCs::noSavePoints)
      .field("myFont", &SmoothFollowCs::myFont)
      .method("pausePressed", &SmoothFollowCs::pausePressed);
  engine::registerStyleFields(followType, "pauseStyle", &SmoothFollowCs::pauseStyle);
  r.add<camera>("camera")
      .field("player", &camera::player)
      .field("smooth", &camera::smooth)
      .field("relCameraPos", &camera::relCameraPos);
  r.add<wheelalignment>("wheelalignment").field("corresponding", &wheelalignment::corresponding);
  r.add<tireRevolve>("tireRevolve").field("_x", &tireRevolve::_x).field("_y", &tireRevolve::_y).field("_z", &tireRevolve::_z);
  registerBikemove(r.add<bikemove>("bikemove"));
  registerBikemove(r.add<bikemove_3>("bikemove_3"));
  registerNewbike(r.add<newbike>("newbike"));
  registerNewbike(r.add<newbikecopy>("newbikecopy"));
  registerNewbike(r.add<newbike1>("newbike1"))
      .field("MaxSpeed", &newbike1::MaxSpeed)
      .field("maxReverseSpeed", &newbike1::maxReverseSpeed)
      .field("inputValue", &newbike1::inputValue)
      .field("tiltvalue", &newbike1::tiltvalue);
  r.add<legacyRideRules>("legacyRideRules")
      .field("bike", &legacyRideRules::bike)
      .field("failHeight", &legacyRideRules::failHeight)
      .field("checkFall", &legacyRideRules::checkFall)
      .field("checkFinish", &legacyRideRules::checkFinish)
      .field("showButtons", &legacyRideRules::showButtons)
      .field("showTexts", &legacyRideRules::showTexts);
  r.add<legacyFollowCam>("legacyFollowCam")
      .field("target", &legacyFollowCam::target)
      .field("offset", &legacyFollowCam::offset)
      .field("lookAhead", &legacyFollowCam::lookAhead)
      .field("smooth", &legacyFollowCam::smooth);
  r.add<demoPadDrive>("demoPadDrive");
  r.add<pickBehind>("pickBehind").field("picture", &pickBehind::picture).field("depth", &pickBehind::depth);
  r.add<multi>("multi");
  r.add<multipletouch>("multipletouch");
  r.add<multitouchdemo>("multitouchdemo")
      .field("buttonDrive", &multitouchdemo::buttonDrive)
      .field("buttonDriveBackwards", &multitouchdemo::buttonDriveBackwards)
      .field("buttonTurnLeft", &multitouchdemo::buttonTurnLeft)
      .field("buttonTurnRight", &multitouchdemo::buttonTurnRight);
  r.add<stop>("stop");
  r.add<tiltleft>("tiltleft");
  r.add<tiltrigth>("tiltrigth");
  r.add<accelarate>("accelarate");
  r.add<TestScenes>("TestScenes")
      .field("isMenu", &TestScenes::isMenu)
      .field("isLF", &TestScenes::isLF)
      .field("isLC", &TestScenes::isLC)
      .field("isIngame", &TestScenes::isIngame);
  r.add<TempJs>("TempJs");
  r.add<MeshCombineUtility>("MeshCombineUtility");
  // ---- legacy (game/legacy) ----
  r.add<Menu>("Menu")
      .field("_playPos", &Menu::_playPos)
      .field("_titlePos", &Menu::_titlePos)
      .field("_settingsPos", &Menu::_settingsPos)
      .field("_mGamesPos", &Menu::_mGamesPos)
      .field("_achivementsPos", &Menu::_achivementsPos)
      .field("_lBoardsPos", &Menu::_lBoardsPos)
      .field("_googlePos", &Menu::_googlePos)
      .field("GsignedIn", &Menu::GsignedIn)
      .field("promoClosed", &Menu::promoClosed)
      .field("selectedOverColor", &Menu::selectedOverColor)
      .field("Url", &Menu::Url)
      .method("authenticationSucceededEvent", &Menu::authenticationSucceededEvent);
  r.add<settingsAllign>("settingsAllign")
      .field("_titlePos", &settingsAllign::_titlePos)
      .field("_mGamesPos", &settingsAllign::_mGamesPos)
      .field("_googlePos", &settingsAllign::_googlePos)
      .field("_fbPos", &settingsAllign::_fbPos)
      .field("_mutePos", &settingsAllign::_mutePos)
      .field("_resetButtonPos", &settingsAllign::_resetButtonPos)
      .field("_homeBtnPos", &settingsAllign::_homeBtnPos)
      .field("_twitPos", &settingsAllign::_twitPos)
      .field("shareSuccess", &settingsAllign::shareSuccess)
      .field("fbStatusText", &settingsAllign::fbStatusText)
      .field("nextLevel", &settingsAllign::nextLevel)
      .field("selectedOverColor", &settingsAllign::selectedOverColor)
      .field("increment", &settingsAllign::increment)
      .field("myFont", &settingsAllign::myFont)
      .method("fbShareSuccess", &settingsAllign::fbShareSuccess);
  {
    auto selectCar = r.add<SelectCar>("SelectCar");
    selectCar.field("mGames", &SelectCar::mGames)
        .field("Bikes", &SelectCar::Bikes)
        .field("increase", &SelectCar::increase)
        .field("totalBikes", &SelectCar::totalBikes)
        .field("selectedCar", &SelectCar::selectedCar)
        .field("selectedOverColor", &SelectCar::selectedOverColor);
    engine::registerStyleFields(selectCar, "prev", &SelectCar::prev);
    engine::registerStyleFields(selectCar, "next", &SelectCar::next);
    auto levels = r.add<Levels>("Levels");
    levels.field("unlock", &Levels::unlock)
        .field("levelcompletecheck1", &Levels::levelcompletecheck1)
        .field("levels", &Levels::levels)
        .field("increase", &Levels::increase)
        .field("totallevels", &Levels::totallevels)
        .field("selectedCar", &Levels::selectedCar)
        .field("nextText", &Levels::nextText)
        .field("prevTex", &Levels::prevTex)
        .field("selectedOverColor", &Levels::selectedOverColor);
    engine::registerStyleFields(levels, "nextStyle", &Levels::nextStyle);
    engine::registerStyleFields(levels, "prevStyle", &Levels::prevStyle);
  }
  (void)r;
}
