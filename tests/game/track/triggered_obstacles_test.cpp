// Falling and collapsing blocks, rotating platforms and carriers: what sets
// them off, how hard they push, and what pausing does to them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/track/track_fixture.h"

namespace tracktest {
namespace {

// ---------------------------------------------------------------------------
// Who sets pieces off: real contacts from a ball dropped on each piece.
// ---------------------------------------------------------------------------

// One static block per piece, each with a ball named TOUCHER resting just above it.
const char* kEveryPiece = R"({"objects": [
  {"name": "cube", "position": [0, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "fallingCube"}]},
  {"name": "collapse", "position": [3, 0, 0], "components": [{"type": "BoxCollider"},
     {"type": "fallingObjectTrigger", "objtoFall": "group"}]},
  {"name": "group", "position": [100, 20, 0], "children": [{"name": "g1", "components": [{"type": "BoxCollider"}]}]},
  {"name": "carrier", "position": [6, 0, 0], "components": [{"type": "BoxCollider"},
     {"type": "truckCarrier", "backGate": "gate", "frontGate": "gate", "targetObj": "gate", "posToIncrease": 1}]},
  {"name": "gate", "position": [200, 0, 0]},
  {"name": "angle", "position": [9, 0, 0], "components": [{"type": "BoxCollider"},
     {"type": "AngleRotateTrigger", "objectToMove": "mover", "targetObj": "target"}]},
  {"name": "circle", "position": [12, 0, 0], "components": [{"type": "BoxCollider"},
     {"type": "circleComponent1", "targetObj": "target"}]},
  {"name": "mover", "position": [300, 0, 0]},
  {"name": "target", "position": [300, 5, 0]},
  {"name": "pendtrig", "position": [15, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "pendulumTrigger"}]},
  {"name": "slide", "position": [18, 0, 0], "components": [{"type": "BoxCollider"},
     {"type": "pingPongMove", "isTriggerControled": true, "endPos": [0, 0, 5]}]},
  {"name": "b1", "position": [0, 0.8, 0], "components": [{"type": "SphereCollider", "radius": 0.25}, {"type": "Rigidbody"}]},
  {"name": "b2", "position": [3, 0.8, 0], "components": [{"type": "SphereCollider", "radius": 0.25}, {"type": "Rigidbody"}]},
  {"name": "b3", "position": [6, 0.8, 0], "components": [{"type": "SphereCollider", "radius": 0.25}, {"type": "Rigidbody"}]},
  {"name": "b4", "position": [9, 0.8, 0], "components": [{"type": "SphereCollider", "radius": 0.25}, {"type": "Rigidbody"}]},
  {"name": "b5", "position": [12, 0.8, 0], "components": [{"type": "SphereCollider", "radius": 0.25}, {"type": "Rigidbody"}]},
  {"name": "b6", "position": [15, 0.8, 0], "components": [{"type": "SphereCollider", "radius": 0.25}, {"type": "Rigidbody"}]},
  {"name": "b7", "position": [18, 0.8, 0], "components": [{"type": "SphereCollider", "radius": 0.25}, {"type": "Rigidbody"}]}
]})";

// The parameter is the name given to all seven balls, so one run shows how every kind of piece
// reacts to the same toucher.
class WhoSetsPiecesOff : public TrackTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WhoSetsPiecesOff, WheelOnlyPiecesIgnoreOtherBodiesWhileAnglePiecesReactToAny) {
  const std::string toucher = GetParam();
  // The match is on the whole name. That is why "back wheel" is among the touchers: it sounds like
  // a wheel but must be ignored like any other body.
  const bool wheel = toucher == "front wheel" || toucher == "rear wheel";
  loadScene(kEveryPiece);
  GameObject* cube = obj("cube");
  auto* carrier = piece<truckCarrier>("carrier");
  auto* angle = piece<AngleRotateTrigger>("angle");
  auto* circle = piece<circleComponent1>("circle");
  auto* slide = piece<pingPongMove>("slide");
  // Names are only read from the toucher at contact time: rename the balls now.
  for (const char* b : {"b1", "b2", "b3", "b4", "b5", "b6", "b7"}) obj(b)->name = toucher;

  // Each ball starts with its lowest point at 0.8 − 0.25 = 0.55, just 0.05 m above a 1 m block's
  // top face at 0.5. It lands after about 0.1 s, which leaves some 0.9 s for waits such as the
  // group's 0.4 s to run out.
  advance(1.0);

  // The scene gives neither the cube nor g1 a Rigidbody, so finding one proves that the piece was
  // set off and its wait has ended.
  EXPECT_EQ(cube->GetComponent<Rigidbody>() != nullptr, wheel) << "fallingCube";
  EXPECT_EQ(GameObject::Find("group/g1")->GetComponent<Rigidbody>() != nullptr, wheel)
      << "fallingObjectTrigger";
  EXPECT_EQ(TrackProbe::collidedOnce(*carrier), wheel) << "truckCarrier";
  // This flag is static and belongs to no single piece, so the runs with other bodies need it to
  // be false before the contact.
  EXPECT_EQ(pendulumTrigger::canMovePend, wheel) << "pendulumTrigger";
  // The sense is inverted here: the scene sets the flag to true and a wheel contact clears it.
  EXPECT_EQ(slide->isTriggerControled, !wheel) << "pingPongMove";
  EXPECT_TRUE(TrackProbe::canRotate(*angle)) << "AngleRotateTrigger";
  EXPECT_TRUE(TrackProbe::canRotate(*circle)) << "circleComponent1";
  // AngleRotateTrigger and circleComponent1 both log the toucher's name, whoever it is, hence at
  // least two lines. Repeated contacts may add more.
  EXPECT_GE(Debug::Count("col.gameObject.name" + toucher), 2);
}

INSTANTIATE_TEST_SUITE_P(Touchers, WhoSetsPiecesOff,
                         ::testing::Values("front wheel", "rear wheel", "rider body", "falling block",
                                           "back wheel"));

// ---------------------------------------------------------------------------
// Falling block and collapsing group: pushes and draws.
// ---------------------------------------------------------------------------

class FallingPieces : public TrackTest {
 protected:
  static constexpr double kStep = 0.02;  // one physics step per frame keeps the pushes exact to read
  void stepFor(double seconds) { advance(seconds, kStep); }
  /// The next n draws of the shared source, which is then put back where it was.
  static std::vector<float> nextDraws(int n, uint64_t seed) {
    // Call this after loadScene and before the first contact. Seeding again at the end rewinds the
    // source, so the piece under test draws the same values in the same order, provided nothing
    // else draws in between.
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(static_cast<float>(Random::Range(-200, -600)));
    Random::InitState(seed);
    return out;
  }
};

// Each contact starts a wait of its own. The second comes 0.1 s after the first, while that wait
// is still running, and must neither restart it nor be swallowed by it.
TEST_F(FallingPieces, TwoWheelContactsWithinTheWaitGiveTwoSpinsAndTwoPushesWithIndependentDraws) {
  // A weightless-in-gravity block turned on its side: its own up axis is not world up.
  loadScene(R"({"objects": [
    {"name": "block", "rotation": [0, 0, 90], "components": [{"type": "BoxCollider"},
       {"type": "Rigidbody", "useGravity": false, "angularDrag": 0}, {"type": "fallingCube", "forceVals": [30, 999, 0]}]}
  ]})");
  GameObject* block = obj("block");
  auto* cube = block->GetComponent<fallingCube>();
  auto* body = block->GetComponent<Rigidbody>();
  std::vector<float> e = nextDraws(2, 77);
  // With equal draws, a piece that used one draw for both pushes would pass unnoticed.
  ASSERT_NE(e[0], e[1]) << "pick a seed with two different draws";
  // Turned 90° about z, the block's own up points along world −x. A spin about it therefore leaves
  // the world y component at 0, which tells the two axes apart.
  Vector3 up = block->transform()->up();

  touch(cube, toucher("front wheel"));
  stepFor(0.1);
  touch(cube, toucher("rear wheel"));
  // The second contact is only 0.36 s old at this point and its push is still to come, so the
  // readings below belong to the first push alone.
  stepFor(0.36);  // 0.46 s after the first contact: the first push has acted for one step
  EXPECT_EQ(TrackProbe::randomForce(*cube), e[0]);
  // Force mode over one 0.02 s step on 1 kg: Δv = F · 0.02. (An impulse would be fifty times that.)
  EXPECT_NEAR(body->velocity().y, e[0] * 0.02f, 1e-3);
  EXPECT_NEAR(body->velocity().x, 30 * 0.02f, 1e-3)
      << "forceVals.x pushes along world x; forceVals.y is unused";
  // Torque 10 N·m about its own up axis for one step; a 1 m, 1 kg cube has I = 1/6 kg·m².
  EXPECT_NEAR(Vector3::Dot(body->angularVelocity(), up), 1.2f, 0.02f);
  EXPECT_NEAR(body->angularVelocity().y, 0, 0.02f);

  stepFor(0.1);
  EXPECT_EQ(TrackProbe::randomForce(*cube), e[1]);
  EXPECT_NEAR(body->velocity().y, (e[0] + e[1]) * 0.02f, 1e-3);
  EXPECT_NEAR(Vector3::Dot(body->angularVelocity(), up), 2.4f, 0.04f);
  EXPECT_EQ(block->GetComponents<Rigidbody>().size(), 1u)
      << "an existing body stays; there is never a second";
}

TEST_F(FallingPieces, BlockWithoutABodyGetsOneAndFallsAfterItsWait) {
  loadScene(R"({"objects": [
    {"name": "block", "position": [0, 5, 0], "components": [{"type": "BoxCollider"},
       {"type": "fallingCube", "secsToWait": 1.0}]}
  ]})");
  auto* cube = piece<fallingCube>("block");
  touch(cube, toucher("rear wheel"));
  stepFor(0.9);
  // The body is added when the wait ends, not at the contact; until then gravity has nothing to
  // act on and the block stays at y = 5.
  EXPECT_EQ(obj("block")->GetComponent<Rigidbody>(), nullptr) << "still waiting";
  EXPECT_NEAR(pos("block").y, 5, 1e-6);
  stepFor(0.2);
  auto* body = obj("block")->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  // Having the component is not enough: a body added during play must also join the physics world,
  // or it would never move.
  EXPECT_TRUE(body->inWorld());
  float r = TrackProbe::randomForce(*cube);
  EXPECT_LE(r, -200);
  EXPECT_GT(r, -600);
  EXPECT_EQ(r, std::floor(r));
  stepFor(0.5);
  // The bound is loose. Even the weakest draw, 200 N for one 0.02 s step on 1 kg, gives 4 m/s
  // downwards, about 2 m in 0.5 s before gravity adds its share.
  EXPECT_LT(pos("block").y, 4) << "gravity and the push take it down";
}

TEST_F(FallingPieces, DrawsAreWholeNumbersFromMinus200DownToMinus599) {
  loadScene(R"({"objects": [{"name": "block", "components": [{"type": "BoxCollider"},
       {"type": "Rigidbody", "useGravity": false}, {"type": "fallingCube", "secsToWait": 0}]}]})");
  auto* cube = piece<fallingCube>("block");
  GameObject* wheel = toucher("front wheel");
  // Both start outside the range on the far side, so the first draw replaces them both.
  float lo = 0, hi = -1000;
  for (int i = 0; i < 400; ++i) {
    touch(cube, wheel);
    // Two frames follow each contact so that even a wait of 0 has ended and the new draw is in
    // place before it is read.
    frames(1);
    frames(1);
    float r = TrackProbe::randomForce(*cube);
    ASSERT_EQ(r, std::floor(r));
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  EXPECT_EQ(hi, -200);  // the inclusive bound is drawn
  EXPECT_GE(lo, -599);  // the exclusive one never is
  // 49 of the 400 possible values lie below −550, so 400 draws that missed them all would mean the
  // lower end is not being reached.
  EXPECT_LT(lo, -550);
}

TEST_F(FallingPieces, CollapsingGroupDropsEachDirectChildWithItsOwnDrawAndKeepsTheLast) {
  loadScene(R"({"objects": [
    {"name": "trigger", "components": [{"type": "BoxCollider"},
       {"type": "fallingObjectTrigger", "objtoFall": "group", "forceVals": [0, 0, 0]}]},
    {"name": "group", "position": [10, 0, 0], "children": [
      {"name": "c1", "position": [0, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false}]},
      {"name": "c2", "position": [3, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "useGravity": false}]},
      {"name": "c3", "position": [6, 0, 0], "components": [{"type": "BoxCollider"}], "children": [
        {"name": "c3g", "position": [0, 1, 0], "components": [{"type": "BoxCollider"}]}]}
    ]}
  ]})");
  auto* trigger = piece<fallingObjectTrigger>("trigger");
  // One draw for each direct child, matched below in child order: c1 takes e[0], c2 takes e[1] and
  // c3 takes e[2].
  std::vector<float> e = nextDraws(3, 4242);
  touch(trigger, toucher("front wheel"));
  stepFor(0.38);
  EXPECT_EQ(obj("group/c3")->GetComponent<Rigidbody>(), nullptr) << "the wait is a fixed 0.4 s";
  // This brings the time to 0.44 s, just past the wait. c1 and c2 have gravity off, so their speed
  // is purely the push of one step.
  stepFor(0.06);
  EXPECT_NEAR(obj("group/c1")->GetComponent<Rigidbody>()->velocity().y, e[0] * 0.02f, 1e-3);
  EXPECT_NEAR(obj("group/c2")->GetComponent<Rigidbody>()->velocity().y, e[1] * 0.02f, 1e-3);
  auto* c3body = obj("group/c3")->GetComponent<Rigidbody>();
  ASSERT_NE(c3body, nullptr) << "a child without a body gets one";
  // Gravity adds about 0.2 m/s a step, so two steps make 0.39, within the tolerance of 0.5.
  EXPECT_NEAR(c3body->velocity().y, e[2] * 0.02f, 0.5f);  // its new body also feels a step or two of gravity
  EXPECT_EQ(obj("group/c3/c3g")->GetComponent<Rigidbody>(), nullptr)
      << "grandchildren fall with their parent";
  // The field holds the latest draw. A further one after c3's, for the grandchild say, would show
  // up here as a different value.
  EXPECT_EQ(TrackProbe::randomForce(*trigger), e[2]);
}

TEST_F(FallingPieces, CollapsingGroupWithoutChildrenRunsAndDropsNothing) {
  loadScene(R"({"objects": [
    {"name": "trigger", "components": [{"type": "fallingObjectTrigger", "objtoFall": "empty"}]},
    {"name": "empty"}
  ]})");
  touch(piece<fallingObjectTrigger>("trigger"), toucher("rear wheel"));
  stepFor(1);
  EXPECT_EQ(obj("empty")->GetComponent<Rigidbody>(), nullptr);
  // The coroutine must have run to its end, not be left waiting on a group that has nothing to
  // drop.
  EXPECT_EQ(RunningCoroutines(piece<fallingObjectTrigger>("trigger")), 0);
  EXPECT_EQ(linesWith("objtoFall"), 0);
}

// ---------------------------------------------------------------------------
// Rotating platform and turning piece: the exponential approach.
// ---------------------------------------------------------------------------

const char* kApproach = R"({"objects": [
  {"name": "platform", "components": [{"type": "AngleRotateTrigger", "delay": 0.5, "objectToMove": "mover",
     "targetObj": "target"}]},
  {"name": "mover", "position": [0, 0, 0]},
  {"name": "turner", "position": [0, 0, 0], "components": [{"type": "circleComponent1", "delay": 0.5,
     "targetObj": "target"}]},
  {"name": "target", "position": [10, 0, 0], "rotation": [0, 0, 90]}
]})";

// True tests AngleRotateTrigger, which moves a separate object; false tests circleComponent1,
// which moves the object it sits on. Both share the same delay and target, so the same numbers
// hold for each.
class Approach : public TrackTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The piece that takes the contact and the object it moves.
  Component* trigger() {
    // The casts give both branches one common type, which the conditional operator needs.
    return GetParam() ? static_cast<Component*>(piece<AngleRotateTrigger>("platform"))
                      : static_cast<Component*>(piece<circleComponent1>("turner"));
  }
  GameObject* moved() { return obj(GetParam() ? "mover" : "turner"); }
};

TEST_P(Approach, ClosesAboutSixtyThreePercentOfTheGapInTheFirstSecondAfterItsDelay) {
  loadScene(kApproach);
  touch(trigger(), toucher("rider body"));
  EXPECT_TRUE(logged("col.gameObject.namerider body"));
  advance(0.49);
  EXPECT_NEAR(moved()->transform()->position().x, 0, 1e-6) << "still within its delay";
  // This crosses the 0.5 s delay. A frame of motion before the full second starts adds at most
  // about 0.17 to x, and its effect after that second is only about 0.06, within the 0.15 allowed.
  advance(0.02);
  advance(1.0);
  // 60 frames of 1/60 s: 1 − (1 − 1/60)^60 ≈ 0.636 of the gap, position and angle alike.
  EXPECT_NEAR(moved()->transform()->position().x, 6.36f, 0.15f);
  float left = Quaternion::Angle(moved()->transform()->rotation(), obj("target")->transform()->rotation());
  EXPECT_NEAR(left, 90 * 0.364f, 1.5f);
  // Each frame leaves 59/60 of the gap, so the target is approached but never jumped to. After
  // 1200 frames the remainder of 10 m is far below the 1e-3 tolerance.
  advance(20);
  EXPECT_NEAR(moved()->transform()->position().x, 10, 1e-3);
  // It follows the target if the target moves.
  obj("target")->transform()->setPosition({0, 4, 0});
  // 600 frames leave about 0.00004 of the 4 m gap, roughly 0.0002 m.
  advance(10);
  EXPECT_NEAR(moved()->transform()->position().y, 4, 1e-3);
}

TEST_P(Approach, PauseStopsTheWaitAndTheMotion) {
  loadScene(kApproach);
  touch(trigger(), toucher("front wheel"));
  // Pausing straight after the contact puts the whole 0.5 s delay inside the pause; 2 s would be
  // ample for it to run out if it ignored the time scale.
  Time::setTimeScale(0);
  advance(2);
  EXPECT_NEAR(moved()->transform()->position().x, 0, 1e-6) << "the wait stands still";
  Time::setTimeScale(1);
  // Half of this second goes to the delay and half to the approach: 1 − (59/60)^30 ≈ 0.4 of the
  // gap, so x is near 4 and the piece is in mid-motion when paused again.
  advance(1);
  float x = moved()->transform()->position().x;
  EXPECT_GT(x, 1);
  Time::setTimeScale(0);
  advance(2);
  // Exact equality is right here: a step of 0 times the gap must not change even the last bit.
  EXPECT_EQ(moved()->transform()->position().x, x) << "the approach steps by frame time, which is 0";
}

INSTANTIATE_TEST_SUITE_P(BothPieces, Approach, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "AngleRotateTrigger" : "circleComponent1"; });

}  // namespace
}  // namespace tracktest
