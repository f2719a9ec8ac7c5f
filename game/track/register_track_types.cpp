/*
 * Ties each track piece's C++ type to a string name and its members to string keys, all through
 * one call on the registry passed in. Pieces built on a shared base hand their inherited members
 * through a small cast helper, and the paired carriers and fillers go through one template per
 * pair, so both twins expose the same keys. Private runtime state stays out; only public members
 * are listed.
 */
#include "game/track/register_track_types.h"

#include "engine/gui.h"
#include "engine/reflection.h"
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

namespace {
// A field of a shared base, seen through the component type that registers it.
template <class D, class F, class B>
F D::*via(F B::*m) {
  // The implicit base-to-derived member pointer conversion does the work. &circleComponent1::delay
  // has type float PoseApproach::*, since the base declares it; this yields float
  // circleComponent1::*. F may also be a function type, so methods such as delaytoRotate pass too.
  return m;
}

// The twin track pieces: each pair shares one base, so one list of its fields.
template <class Carrier>
void registerCarrier(engine::TypeBuilder<Carrier> b) {
  // The axis isn't a key here: each carrier's constructor fixes it, so configuration can't turn
  // one kind into the other.
  b.field("backGate", via<Carrier>(&Carrier::backGate))
      .field("frontGate", via<Carrier>(&Carrier::frontGate))
      .field("targetObj", via<Carrier>(&Carrier::targetObj))
      .field("posToIncrease", via<Carrier>(&Carrier::posToIncrease))
      .method("delaytoMove", via<Carrier>(&Carrier::delaytoMove));
}

template <class Fill>
void registerTrackFill(engine::TypeBuilder<Fill> b) {
  // The ease is left out likewise, being a constructor argument of FillMove.
  b.field("axisToMove", via<Fill>(&Fill::axisToMove))
      .field("objectToMove", via<Fill>(&Fill::objectToMove))
      .field("refObject", via<Fill>(&Fill::refObject))
      .field("timeTravel", via<Fill>(&Fill::timeTravel));
}

}  // namespace

void registerTrackTypes(engine::TypeRegistry& r) {
  r.add<AngleRotateTrigger>("AngleRotateTrigger")
      .field("duration", via<AngleRotateTrigger>(&AngleRotateTrigger::duration))
      .field("delay", via<AngleRotateTrigger>(&AngleRotateTrigger::delay))
      .field("objectToMove", &AngleRotateTrigger::objectToMove)
      .field("targetObj", via<AngleRotateTrigger>(&AngleRotateTrigger::targetObj))
      .method("delaytoRotate", via<AngleRotateTrigger>(&AngleRotateTrigger::delaytoRotate));
  r.add<carRevolveAnim>("carRevolveAnim").field("y", &carRevolveAnim::y).field("z", &carRevolveAnim::z);
  // The string repeats the one its constructor hands PoseApproach for log lines; change both
  // together.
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
  // qStart and qEnd are missing because Start derives them from angle and Angles.
  r.add<Pend>("Pend")
      .field("angle", &Pend::angle)
      .field("speed", &Pend::speed)
      .field("factor", &Pend::factor)
      .field("Angles", &Pend::Angles)
      .field("pendTrigger", &Pend::pendTrigger);
  // No fields: its one flag is static, shared by all triggers rather than set per piece.
  r.add<pendulumTrigger>("pendulumTrigger");
  // isTriggerControled is both the configured choice and the live state, as a wheel contact clears
  // it.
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
  // The template argument is deduced from the builder that add returns, so a new twin needs just
  // one line here.
  registerTrackFill(r.add<TrackFill>("TrackFill"));
  registerTrackFill(r.add<TrackFill2>("TrackFill2"));
  registerCarrier(r.add<truckCarrier>("truckCarrier"));
  registerCarrier(r.add<truckCarrierVerticle>("truckCarrierVerticle"));
}
