// Bouncers, pendulums, sliding and filling pieces, per-frame movers and the
// pulsing screen element.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/easing.h"
#include "engine/screen_image.h"
#include "game/track/track_fixture.h"

namespace tracktest {
namespace {

// ---------------------------------------------------------------------------
// Bouncer
// ---------------------------------------------------------------------------

const char* kBouncer = R"({"objects": [
  {"name": "bouncer", "components": [{"type": "springPush", "bikeBody": "bike", "force": 100, "Delay": 0.2,
     "totalTime": 0.5}]},
  {"name": "bike", "position": [50, 0, 0], "components": [{"type": "SphereCollider"},
     {"type": "Rigidbody", "useGravity": false}]}
]})";

// Loads the bouncer scene afresh for each test, so the one-time rise is still available and the
// bike is at rest at x = 50. The bike has no gravity, which means the velocities measured below
// come from the bouncer alone.
class Bouncer : public TrackTest {
 protected:
  void SetUp() override {
    // Runs first because it seeds Random before any piece of the scene exists.
    TrackTest::SetUp();
    loadScene(kBouncer);
    bouncer = piece<springPush>("bouncer");
    bike = obj("bike")->GetComponent<Rigidbody>();
  }
  springPush* bouncer = nullptr;
  Rigidbody* bike = nullptr;
};

TEST_F(Bouncer, RisesOnceAndPushesTheBikeFromTheTouchersPositionAtEveryContact) {
  // A falling block 1 m left of the bike: 100 × (1 − 1/20) N for one 0.02 s step on 1 kg.
  touch(bouncer, toucher("falling block", {49, 0, 0}));
  EXPECT_EQ(Debug::Count("collision with Bouncer"), 1);
  // Five steps pass, yet the expected speed is that of one: 95 N × 0.02 s on 1 kg gives 1.9 m/s. A
  // force that stayed on would give five times as much.
  advance(0.1, 0.02);
  EXPECT_NEAR(bike->velocity().x, 95 * 0.02f, 1e-3);
  EXPECT_NEAR(bike->velocity().y, 0, 1e-4);
  // Together with the 0.1 s above, 1.1 s have gone by, well past the 0.2 s delay plus 0.5 s of
  // travel.
  advance(1.0);
  EXPECT_NEAR(pos("bouncer").y, 10, 1e-3) << "risen by 10 after Delay + totalTime";
  // The flag starts true and drops at the first contact, which is what blocks a second rise.
  EXPECT_FALSE(TrackProbe::colOnce(*bouncer));

  // A second contact from 2 m below the bike: pushed up by 100 × (1 − 2/20), no second rise.
  bike->setVelocity({});
  // Placed relative to the bike's current position, since the first push has left it drifting for
  // about a second and it is no longer at x = 50. The velocity was zeroed just before, so this
  // push is measured alone.
  touch(bouncer, toucher("front wheel", obj("bike")->transform()->position() + Vector3{0, -2, 0}));
  // The first rise has finished and the second contact starts none, so no tween is left on the
  // bouncer.
  EXPECT_EQ(Tween::Count(obj("bouncer")), 0);
  advance(0.1, 0.02);
  EXPECT_NEAR(bike->velocity().y, 90 * 0.02f, 1e-3);
  EXPECT_NEAR(bike->velocity().x, 0, 1e-3);
  advance(1.0);
  EXPECT_NEAR(pos("bouncer").y, 10, 1e-3);
  EXPECT_EQ(Debug::Count("collision with Bouncer"), 2);
}

// A level's bike is created when the level starts, so its bouncers leave bikeBody unset: they push
// the frame of the bike being ridden. A bikeBody that named an object now destroyed pushes nothing.
const char* kRiddenBike = R"({"objects": [
  {"name": "level bouncer", "components": [{"type": "springPush", "force": 100}]},
  {"name": "named bouncer", "components": [{"type": "springPush", "bikeBody": "gone", "force": 100}]},
  {"name": "gone"},
  {"name": "Playerbike1", "components": [{"type": "Motorcycle_Controller", "body": "body"}],
   "children": [{"name": "body", "position": [50, 0, 0],
                 "components": [{"type": "SphereCollider"}, {"type": "Rigidbody", "useGravity": false}]}]}
]})";

// Tells an unset bikeBody from one whose object is gone: the first falls back to the ridden bike's
// frame, the second must not.
TEST_F(TrackTest, ABouncerWithNoBikeBodyPushesTheRiddenBike) {
  struct Case {
    const char* bouncer;
    float pushed;  // m/s along x after one push from 1 m behind the frame
  };
  // One push from 1 m away gives 100 × (1 − 1/20) × 0.02 = 1.9 m/s, or nothing for the bouncer
  // with the lost reference.
  const Case cases[] = {{"level bouncer", 95 * 0.02f}, {"named bouncer", 0}};
  for (const Case& c : cases) {
    // Reloaded per case so that the frame starts at rest at x = 50 again. "gone" is destroyed in
    // both runs, leaving the touched bouncer as the only difference.
    loadScene(kRiddenBike);
    Destroy(obj("gone"));
    advance(0.02, 0.02);
    Rigidbody* frame = obj("body")->GetComponent<Rigidbody>();
    touch(piece<springPush>(c.bouncer), toucher("front wheel", {49, 0, 0}));
    advance(0.1, 0.02);
    EXPECT_NEAR(frame->velocity().x, c.pushed, 1e-3) << c.bouncer;
  }
}

// Guards the cut-off of the falling force: at 30 m the bare formula gives 100 × (1 − 30/20) = −50
// N, which would pull the bike towards the toucher.
TEST_F(Bouncer, TouchersBeyondTwentyMetresDoNotPush) {
  touch(bouncer, toucher("rear wheel", {20, 0, 0}));  // 30 m from the bike
  advance(0.1, 0.02);
  EXPECT_NEAR(bike->velocity().magnitude(), 0, 1e-5);
  EXPECT_EQ(Tween::Count(obj("bouncer")), 1) << "the rise does not depend on the push";
}

// Entering the trigger follows a different rule from a collision: the strength is 5 and the reach
// 5 m, whatever `force` says. From 2 m away that is 5 × (1 − 2/5) × 0.02 = 0.06 m/s.
TEST_F(Bouncer, TriggerEntryPushesGentlyAndLogsTheNameButDoesNotRise) {
  GameObject* wheel = toucher("rear wheel", {48, 0, 0});
  auto* collider = wheel->AddComponent<SphereCollider>();
  collider->isTrigger = true;
  bouncer->OnTriggerEnter(collider);
  ASSERT_GE(Debug::Lines().size(), 2u);
  EXPECT_EQ(Debug::Count("rear wheel"), 1);
  EXPECT_EQ(Debug::Count("collision with Bouncer"), 1);
  advance(0.1, 0.02);
  EXPECT_NEAR(bike->velocity().x, 5 * (1 - 2.0f / 5) * 0.02f, 1e-4);
  // A trigger entry leaves the one-time rise unspent, so a later real contact can still use it.
  EXPECT_TRUE(TrackProbe::colOnce(*bouncer));
  EXPECT_EQ(Tween::Count(obj("bouncer")), 0);
}

TEST_F(Bouncer, ABikeBodyWithoutARigidbodyIsNotPushedButTheBouncerStillRises) {
  // Removes only the Rigidbody component. The bike object itself lives on, so bikeBody is still a
  // valid reference and the warning is a different one from that for a destroyed object.
  Destroy(bike);
  frames(1);
  touch(bouncer, toucher("front wheel", {49, 0, 0}));
  // The repeat shows that the warning comes once, not per contact.
  touch(bouncer, toucher("front wheel", {49, 0, 0}));
  advance(1.0);
  EXPECT_NEAR(pos("bouncer").y, 10, 1e-3);
  EXPECT_EQ(linesWith("has no Rigidbody"), 1);
}

// ---------------------------------------------------------------------------
// Pendulums and the shared switch
// ---------------------------------------------------------------------------

// The rotation a pendulum of half-swing `angle` about z must show at the current game time.
Quaternion swingPose(float angle, float speed, float factor) {
  // Maps the sine from −1..1 to 0..1: 0 is the pose at `angle`, 1 the pose at `−angle`, 0.5 the
  // middle. It reads the clock when called, so call it after the frame whose pose is being
  // checked.
  double s = (std::sin(Time::timeAsDouble() * speed) * factor + 1) * 0.5;
  // Matters once factor exceeds 1: with factor 2 the raw value runs from −0.5 to 1.5, and the
  // clamp turns the excess into a rest at each end.
  s = std::clamp(s, 0.0, 1.0);
  return Quaternion::Lerp(Quaternion::AngleAxis(angle, {0, 0, 1}), Quaternion::AngleAxis(-angle, {0, 0, 1}),
                          static_cast<float>(s));
}

const char* kWaitingPendulum = R"({"objects": [
  {"name": "pend", "rotation": [0, 45, 0], "components": [{"type": "Pend", "Angles": [0, 0, 1],
     "pendTrigger": "trig"}]},
  {"name": "trig", "components": [{"type": "BoxCollider"}, {"type": "pendulumTrigger"}]}
]})";

// Follows the static switch canMovePend across a scene change. The scene sets neither angle nor
// speed, so the −40 and 1.5 given to swingPose are the values a Pend has by default.
TEST_F(TrackTest, PendulumsWaitForTheSwitchThenSwingInThisAndEveryLaterScene) {
  loadScene(kWaitingPendulum);
  Quaternion rest = obj("pend")->transform()->rotation();
  // Lets the clock move on while the pendulum waits, so that a swing counted from the moment of
  // release would show a different pose from one read off the game clock.
  advance(1.3);
  EXPECT_LT(Quaternion::Angle(obj("pend")->transform()->rotation(), rest), 1e-3f) << "waiting";
  touch(piece<pendulumTrigger>("trig"), toucher("rear wheel"));
  EXPECT_TRUE(pendulumTrigger::canMovePend);
  frames(1);
  // Released, it jumps to the pose the clock gives; its rest rotation is replaced, not added to.
  EXPECT_LT(Quaternion::Angle(obj("pend")->transform()->rotation(), swingPose(-40, 1.5f, 1)), 0.05f);

  // The same scene with a fresh pendulum and a switch nobody has touched; only the static flag
  // carries over.
  loadScene(kWaitingPendulum, "later");
  EXPECT_TRUE(pendulumTrigger::canMovePend) << "the switch lives for the whole run";
  frames(1);
  EXPECT_LT(Quaternion::Angle(obj("pend")->transform()->rotation(), swingPose(-40, 1.5f, 1)), 0.05f)
      << "swinging from the first frame of the later scene";
}

// The phase comes from the shared game clock. A pendulum that counted from its own start would
// trail the early one by 1.37 s here.
TEST_F(TrackTest, PendulumsWithEqualSpeedSwingInPhaseWhateverTheirStartTimes) {
  loadScene(R"({"objects": [
    {"name": "early", "components": [{"type": "Pend", "angle": 30, "speed": 2, "Angles": [0, 0, 1]}]},
    {"name": "holder", "children": [{"name": "late", "active": false, "rotation": [0, 0, 70],
       "components": [{"type": "Pend", "angle": 30, "speed": 2, "Angles": [0, 0, 1]}]}]}
  ]})");
  advance(1.37);
  // Reached through its parent, because obj() finds only active objects and this one is still
  // switched off.
  GameObject* lateObj = obj("holder")->transform()->Find("late")->gameObject();
  ASSERT_FALSE(lateObj->activeInHierarchy());
  lateObj->SetActive(true);
  // Checked frame by frame, since two swings out of phase can still cross at single moments. The
  // 70° the late one was given must vanish as well.
  for (int i = 0; i < 200; ++i) {
    frames(1);
    ASSERT_LT(Quaternion::Angle(obj("early")->transform()->rotation(), lateObj->transform()->rotation()),
              0.01f)
        << "frame " << i;
  }
}

// With factor 2 the blend value reaches 1 as soon as the sine reaches 0.5, which holds from 30° to
// 150° of the cycle: 120 of 360 degrees, a third. The other end mirrors it.
TEST_F(TrackTest, FactorTwoRestsAtEachEndForAThirdOfThePeriod) {
  loadScene(R"({"objects": [{"name": "pend", "components": [{"type": "Pend", "angle": 30, "speed": 1.5,
      "factor": 2, "Angles": [0, 0, 1]}]}]})");
  const Quaternion qStart = Quaternion::AngleAxis(30, {0, 0, 1}),
                   qEnd = Quaternion::AngleAxis(-30, {0, 0, 1});
  const int n = 600;  // frames over one period of 2π / 1.5 s
  // Exactly one period is sampled, so the share of frames equals the share of time wherever the
  // clock stands at the start. The tolerance of 0.01 allows 6 frames of 600.
  const double dt = (2 * M_PI / 1.5) / n;
  int atStart = 0, atEnd = 0;
  for (int i = 0; i < n; ++i) {
    frames(1, dt);
    Quaternion q = obj("pend")->transform()->rotation();
    atStart += Quaternion::Angle(q, qStart) < 0.01f;
    atEnd += Quaternion::Angle(q, qEnd) < 0.01f;
  }
  EXPECT_NEAR(atStart / double(n), 1.0 / 3, 0.01);
  EXPECT_NEAR(atEnd / double(n), 1.0 / 3, 0.01);
}

// Leaves Angles out, so there is no axis to turn about. Normalising such a vector could spread NaN
// into the rotation, and ten frames must still yield a single line.
TEST_F(TrackTest, APendulumAboutAZeroAxisSaysSoAndStaysFinite) {
  loadScene(R"({"objects": [{"name": "pend", "components": [{"type": "Pend"}]}]})");
  frames(10);
  Quaternion q = obj("pend")->transform()->rotation();
  EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.w));
  EXPECT_EQ(linesWith("Angles is the zero vector"), 1);
}

// ---------------------------------------------------------------------------
// Oscillating mover, sliding step, track fillers
// ---------------------------------------------------------------------------

TEST_F(TrackTest, PingPongMoverWaitsForAWheelThenJumpsToThePointTheClockGives) {
  loadScene(R"({"objects": [{"name": "mover", "position": [10, 1, 0], "components": [{"type": "pingPongMove",
      "isTriggerControled": true, "startPos": [-2, 0, 0], "endPos": [2, 0, 0]}]}]})");
  auto* mover = piece<pingPongMove>("mover");
  // Before the touch the mover stays at its placed x = 10, although the clock is already running.
  advance(1.1);
  EXPECT_EQ(pos("mover").x, 10);
  EXPECT_FALSE(logged("can move now"));
  touch(mover, toucher("front wheel"));
  for (int i = 0; i < 30; ++i) {
    frames(1);
    double s = std::clamp((std::sin(Time::timeAsDouble() * 1.5) + 1) * 0.5, 0.0, 1.0);
    // startPos and endPos are offsets from the placed position: 10 − 2 = 8 at one end and 10 + 2 =
    // 12 at the other, hence 8 + 4s.
    ASSERT_NEAR(pos("mover").x, 8 + 4 * s, 1e-4) << "frame " << i;
    ASSERT_EQ(pos("mover").y, 1);
  }
  EXPECT_EQ(Debug::Count("can move now"), 30) << "one line per moving frame";
}

// xPos is a distance, not a target: the slab goes from 5 to 5 + 2 = 7. Counting each touch would
// take it to 9 or beyond.
TEST_F(TrackTest, StepsSlidesItsObjectOnceHoweverOftenItIsTouched) {
  loadScene(R"({"objects": [
    {"name": "step", "components": [{"type": "steps", "objectToMove": "slab", "xPos": 2}]},
    {"name": "slab", "position": [5, 1, 3]}
  ]})");
  auto* step = piece<steps>("step");
  frames(1);
  touch(step, toucher("rear wheel"));
  advance(0.15);
  float midway = pos("slab").x;
  EXPECT_GT(midway, 5);
  // A steady slide would have covered 1 m by half-way; a quadratic ease-in has covered a quarter
  // of the distance, about 0.5 m.
  EXPECT_LT(midway, 5 + 0.5 * 2) << "easeInQuad is still slow half-way";
  // Touched once during the slide and once after it, because a restart and a second slide are
  // separate ways to go wrong.
  touch(step, toucher("front wheel"));
  advance(1);
  touch(step, toucher("front wheel"));
  advance(1);
  EXPECT_NEAR(pos("slab").x, 7, 1e-4);
  EXPECT_EQ(pos("slab").y, 1);
  EXPECT_EQ(pos("slab").z, 3);
  EXPECT_EQ(Debug::Count("move once"), 1);
}

// One filler type with one axis name. When `moves` is false the axis name is not accepted, and the
// mover must stay put with a single warning.
struct FillCase {
  const char* type;
  const char* axis;
  Vector3 expected;  // where the mover ends: its start (1, 2, 3) with one coordinate taken from (7, 8, 9)
  bool moves;
};

class TrackFillers : public TrackTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(TrackFillers, MoveAlongTheNamedWorldAxisToTheReferenceCoordinate) {
  const FillCase& c = GetParam();
  loadScene(std::string(R"({"objects": [
    {"name": "fill", "components": [{"type": ")") +
            c.type + R"(", "axisToMove": ")" + c.axis + R"(",
       "objectToMove": "mover", "refObject": "ref", "timeTravel": 0.5}]},
    {"name": "mover", "position": [1, 2, 3]},
    {"name": "ref", "position": [7, 8, 9]}
  ]})");
  // Looked up by type name and kept as a plain Component, as the type changes from row to row;
  // touch() needs no more than that.
  Component* fill = obj("fill")->GetComponent(c.type);
  frames(1);
  touch(fill, toucher("rider body"));
  advance(1);
  Vector3 p = pos("mover");
  EXPECT_NEAR(p.x, c.expected.x, 1e-4);
  EXPECT_NEAR(p.y, c.expected.y, 1e-4);
  EXPECT_NEAR(p.z, c.expected.z, 1e-4);
  // No guard: a repeat at the goal asks again and changes nothing.
  touch(fill, toucher("rider body"));
  // A valid filler starts a tween even with no distance left, while a rejected axis starts none on
  // either touch.
  EXPECT_EQ(Tween::Count(obj("mover")), c.moves ? 1 : 0);
  advance(1);
  EXPECT_NEAR((pos("mover") - p).magnitude(), 0, 1e-4);
  EXPECT_EQ(linesWith("is not \"x\", \"y\" or \"z\""), c.moves ? 0 : 1);
  EXPECT_EQ(linesWith(std::string(c.type) + " on \"fill\": axisToMove \"" + c.axis + "\" is not"),
            c.moves ? 0 : 1)
      << "the warning names the filler's own type";
}

// Axis names are matched exactly: capitals and the empty string are refused by both types.
INSTANTIATE_TEST_SUITE_P(Axes, TrackFillers,
                         ::testing::Values(FillCase{"TrackFill", "x", {7, 2, 3}, true},
                                           FillCase{"TrackFill", "y", {1, 8, 3}, true},
                                           FillCase{"TrackFill", "z", {1, 2, 9}, true},
                                           FillCase{"TrackFill", "X", {1, 2, 3}, false},
                                           FillCase{"TrackFill", "", {1, 2, 3}, false},
                                           FillCase{"TrackFill2", "x", {7, 2, 3}, true},
                                           FillCase{"TrackFill2", "z", {1, 2, 9}, true},
                                           FillCase{"TrackFill2", "Y", {1, 2, 3}, false}));

// Both fillers cover the same 10 m in 2 s, so dividing x by 10 gives the eased progress directly.
// At a quarter of the time OutExpo is already at 1 − 2^(−2.5), about 0.82.
TEST_F(TrackTest, TrackFillEasesWithSpringAndTrackFill2WithTheDefaultCurve) {
  loadScene(R"({"objects": [
    {"name": "a", "components": [{"type": "TrackFill", "axisToMove": "x", "objectToMove": "ma", "refObject": "ref",
       "timeTravel": 2}]},
    {"name": "b", "components": [{"type": "TrackFill2", "axisToMove": "x", "objectToMove": "mb", "refObject": "ref",
       "timeTravel": 2}]},
    {"name": "ma"}, {"name": "mb"}, {"name": "ref", "position": [10, 0, 0]}
  ]})");
  frames(1);
  touch(piece<TrackFill>("a"), toucher("x"));
  touch(piece<TrackFill2>("b"), toucher("x"));
  advance(0.5);
  // A quarter of the way in, the two curves are far apart; allow a frame of slack in the progress.
  EXPECT_NEAR(pos("ma").x / 10, Easing::Evaluate(Ease::Spring, 0.25f), 0.04);
  EXPECT_NEAR(pos("mb").x / 10, Easing::Evaluate(Ease::OutExpo, 0.25f), 0.04);
}

// ---------------------------------------------------------------------------
// Per-frame rotator and mover
// ---------------------------------------------------------------------------

TEST_F(TrackTest, RotatorAndTrainStepPerFrameWhateverTheFrameTimeAndWhilePaused) {
  loadScene(R"({"objects": [
    {"name": "car", "rotation": [0, 0, 90], "components": [{"type": "carRevolveAnim", "y": 3}]},
    {"name": "wheel", "components": [{"type": "carRevolveAnim", "z": -2}]},
    {"name": "train", "rotation": [0, 90, 0], "components": [{"type": "MovingTrain", "val": [0.5, 0, 0]}]}
  ]})");
  // Taken before any frame runs, because both objects start out turned and the expected result
  // builds on that start.
  Quaternion car0 = obj("car")->transform()->rotation();
  Vector3 trainRight = obj("train")->transform()->right();
  frames(10, 1.0 / 30);
  // With time stopped, a step multiplied by the frame time would be zero. The pieces must go on
  // turning and moving by a fixed amount per frame.
  Time::setTimeScale(0);
  frames(10, 1.0 / 120);
  // 20 frames: 60° about the car's own y, −40° about the wheel's z, 10 m along the train's own x.
  EXPECT_LT(
      Quaternion::Angle(obj("car")->transform()->rotation(), car0 * Quaternion::AngleAxis(60, {0, 1, 0})),
      0.05f);
  EXPECT_LT(Quaternion::Angle(obj("wheel")->transform()->rotation(), Quaternion::AngleAxis(-40, {0, 0, 1})),
            0.05f);
  EXPECT_NEAR((pos("train") - trainRight * 10).magnitude(), 0, 1e-3);
}

// ---------------------------------------------------------------------------
// Pulsing screen element
// ---------------------------------------------------------------------------

TEST_F(TrackTest, PingpongShrinksFadesInThenAlternatesItsTwoScaleRequestsEverySecond) {
  loadScene(R"({"objects": [{"name": "glow", "position": [0.5, 0.5, 0], "scale": [0, 0, 0],
      "components": [{"type": "ScreenImage", "color": [0.5, 0.5, 0.5, 0], "pixelInset": [-50, -50, 100, 100]},
                     {"type": "Pingpong"}]}]})");
  GameObject* glow = obj("glow");
  auto scale = [&] { return glow->transform()->localScale(); };
  advance(0.6);
  EXPECT_NEAR(scale().x, -0.08f, 1e-4);
  EXPECT_NEAR(scale().y, -0.04f, 1e-4);
  EXPECT_NEAR(glow->GetComponent<ScreenImage>()->color.a, 1, 1e-4);
  // The pulse as its requests say: from second 1 on, each second a 2 s easeOutExpo request starts from
  // wherever the scale is and heads for its target, rest size after odd seconds and (−0.02, −0.01)
  // after even ones, and is replaced after 1 s. Sampled 0.05 s before each replacement, the scale is
  // the running request's blend at 0.95 s of its 2 s; the tolerance is one frame's worth of blend.
  const float atSample = Easing::Evaluate(Ease::OutExpo, 0.95f / 2);
  const float atReplace = Easing::Evaluate(Ease::OutExpo, 1.0f / 2);
  Vector2 from{-0.08f, -0.04f};  // the fade-in's request has ended when the first pulse starts
  auto expectPulse = [&](int second) {
    const Vector2 target = second % 2 == 0 ? Vector2{0, 0} : Vector2{-0.02f, -0.01f};
    EXPECT_NEAR(scale().x, from.x + (target.x - from.x) * atSample, 2e-4) << "t = " << second;
    EXPECT_NEAR(scale().y, from.y + (target.y - from.y) * atSample, 2e-4) << "t = " << second;
    from = from + (target - from) * atReplace;
  };
  for (int second = 2; second <= 7; ++second) {
    advance(second - 0.05 - Time::time());
    EXPECT_LE(Tween::Count(glow), 1) << "a new scale request replaces the running one";
    expectPulse(second);
  }
  // Paused, the pulse holds; it resumes where it was.
  Vector3 held = scale();
  Time::setTimeScale(0);
  advance(3);
  EXPECT_EQ(scale().x, held.x);
  Time::setTimeScale(1);
  advance(8 - 0.05 - Time::time());
  expectPulse(8);
}

}  // namespace
}  // namespace tracktest
