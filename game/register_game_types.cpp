// The one list of the game's component types: each type, its configurable
// fields and its methods callable by name (timed calls, messages). Grouped by
// subsystem; within a group, in the order the types appear in their folder.

#include "game/register_game_types.h"

#include "engine/reflection.h"

// track (game/track)
#include "game/track/angle_rotate_trigger.h"
#include "game/track/car_revolve_anim.h"
#include "game/track/circle_component1.h"
#include "game/track/falling_cube.h"
#include "game/track/falling_object_trigger.h"
#include "game/track/moving_train.h"
#include "game/track/pend.h"
#include "game/track/pendulum_trigger.h"
#include "game/track/ping_pong_move.h"
#include "game/track/pingpong.h"
#include "game/track/spring_push.h"
#include "game/track/steps.h"
#include "game/track/track_fill.h"
#include "game/track/track_fill2.h"
#include "game/track/truck_carrier.h"
#include "game/track/truck_carrier_verticle.h"

using engine::TypeRegistry;

void registerGameTypes(TypeRegistry& r) {
  // ---- state (game/state) ----
  // ---- ride (game/ride) ----
  // ---- track (game/track) ----
  r.add<AngleRotateTrigger>("AngleRotateTrigger")
      .field("duration", &AngleRotateTrigger::duration)
      .field("delay", &AngleRotateTrigger::delay)
      .field("objectToMove", &AngleRotateTrigger::objectToMove)
      .field("targetObj", &AngleRotateTrigger::targetObj)
      .method("delaytoRotate", &AngleRotateTrigger::delaytoRotate);
  r.add<carRevolveAnim>("carRevolveAnim").field("y", &carRevolveAnim::y).field("z", &carRevolveAnim::z);
  r.add<circleComponent1>("circleComponent1")
      .field("duration", &circleComponent1::duration)
      .field("delay", &circleComponent1::delay)
      .field("targetObj", &circleComponent1::targetObj)
      .method("delaytoRotate", &circleComponent1::delaytoRotate);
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
  r.add<TrackFill>("TrackFill")
      .field("axisToMove", &TrackFill::axisToMove)
      .field("objectToMove", &TrackFill::objectToMove)
      .field("refObject", &TrackFill::refObject)
      .field("timeTravel", &TrackFill::timeTravel);
  r.add<TrackFill2>("TrackFill2")
      .field("axisToMove", &TrackFill2::axisToMove)
      .field("objectToMove", &TrackFill2::objectToMove)
      .field("refObject", &TrackFill2::refObject)
      .field("timeTravel", &TrackFill2::timeTravel);
  r.add<truckCarrier>("truckCarrier")
      .field("backGate", &truckCarrier::backGate)
      .field("frontGate", &truckCarrier::frontGate)
      .field("targetObj", &truckCarrier::targetObj)
      .field("posToIncrease", &truckCarrier::posToIncrease)
      .method("delaytoMove", &truckCarrier::delaytoMove);
  r.add<truckCarrierVerticle>("truckCarrierVerticle")
      .field("backGate", &truckCarrierVerticle::backGate)
      .field("frontGate", &truckCarrierVerticle::frontGate)
      .field("targetObj", &truckCarrierVerticle::targetObj)
      .field("posToIncrease", &truckCarrierVerticle::posToIncrease)
      .method("delaytoMove", &truckCarrierVerticle::delaytoMove);
  // ---- results (game/results) ----
  // ---- frontend (game/frontend) ----
  // ---- promo (game/promo) ----
  // ---- events (game/events) ----
  // ---- rigs (game/rigs) ----
  // ---- audio (game/audio) ----
  // ---- services (game/services) ----
  // ---- legacy (game/legacy) ----
  (void)r;
}
