/*
 * Ties each ride component class to the string name the registry knows it by. Every add call
 * yields a builder, and the chained field and method calls attach pointers to members under names
 * of their own. The compiler checks those pointers but not the strings, so a mistyped name still
 * builds. State that the components share through statics is not registered here; resetRunState
 * puts that back when a run starts.
 */
#include "game/ride/register_ride_types.h"

#include "engine/gui.h"
#include "engine/reflection.h"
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

void registerRideTypes(engine::TypeRegistry& r) {
  // The string is what callers by name look up, so renaming the C++ method alone leaves them
  // working, while changing the string cuts them off.
  r.add<BodyTriggerCs>("BodyTriggerCs").method("ShoTryAgain", &BodyTriggerCs::ShoTryAgain);
  r.add<camTrigger>("camTrigger");
  // The builder is kept in a variable because the style helper below is a free function that takes
  // it as an argument and so cannot be part of the chain.
  auto camerType = r.add<camer>("camer");
  // The statics that other components read, such as gamePause and the save-point flags, cannot be
  // listed this way: a field here is a pointer to a non-static member.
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
  // Registered by name alone; this call exposes no members.
  r.add<destinationCheck>("destinationCheck");
  r.add<fittext>("fittext");
  r.add<forpause>("forpause").field("menu", &forpause::menu);
  // StuckPrompt depends on some of these references: with no body it never counts riding time, and
  // a missing wheel is skipped when it looks for a moving piece underneath.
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
  // A field that is not configured keeps its initialiser, so the prompt comes after 5 s without
  // 0.5 m of headway. The level name and the progress counters stay unregistered, since the
  // component works them out itself.
  r.add<StuckPrompt>("StuckPrompt")
      .field("stillSeconds", &StuckPrompt::stillSeconds)
      .field("headway", &StuckPrompt::headway)
      .field("labelSavePoint", &StuckPrompt::labelSavePoint)
      .field("labelStart", &StuckPrompt::labelStart)
      .field("font", &StuckPrompt::font)
      .field("plate", &StuckPrompt::plate);
  // Needs no picture fields, because Start finds the popup's images by object name.
  r.add<TryAgainPop>("TryAgainPop");
}
