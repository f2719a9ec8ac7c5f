// Pieces moved by code (set every frame, or tweened) carry what rests on them at the speed of
// their motion, frames and physics steps out of step as they are in the game (60 frames, 50
// steps a second); a piece set to a new place in one go carries nothing.

#include <cmath>

#include "engine/time.h"
#include "engine/tween.h"
#include "physics_fixture.h"

namespace engine::test {
namespace {

constexpr double kFrame = 1.0 / 60;

class KinematicCarry : public PhysicsFixture {
 protected:
  void frames(int n, const std::function<void()>& beforeEach = {}) {
    for (int i = 0; i < n; ++i) {
      if (beforeEach) beforeEach();
      engine_->frame(kFrame);
    }
  }
  /// A platform moved by code: a kinematic body, or a plain collider (which becomes one on its first move).
  GameObject* platform(Vector3 pos, Vector3 size, bool withBody) {
    GameObject* p = box("platform", pos, size);
    if (withBody) p->AddComponent<Rigidbody>()->isKinematic = true;
    return p;
  }
};

struct CarryCase {
  const char* name;
  bool withBody;
  bool tweened;  // else set every frame
};

class CarryAtSpeed : public KinematicCarry, public ::testing::WithParamInterface<CarryCase> {};

TEST_P(CarryAtSpeed, ABodyOnAMoverTravelsAtTheMoversSpeedAfterOneSecond) {
  const float v = 4;  // m/s along x
  GameObject* p = platform({0, 0, 0}, {12, 0.5f, 4}, GetParam().withBody);
  GameObject* crate = box("crate", {0, 0.76f, 0}, {1, 1, 1}, 2);
  frames(30);  // settle
  double start = Time::timeAsDouble();
  if (GetParam().tweened) Tween::MoveTo(p, {.x = v * 3, .time = 3, .easetype = "linear"});
  frames(60, [&] {
    if (!GetParam().tweened)
      p->transform()->setPosition(Vector3{v * static_cast<float>(Time::timeAsDouble() - start), 0, 0});
  });
  Vector3 vel = crate->GetComponent<Rigidbody>()->velocity();
  EXPECT_NEAR(vel.x, v, 0.1f * v) << "crate at " << crate->transform()->position().x;
  EXPECT_NEAR(vel.y, 0, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Movers, CarryAtSpeed,
                         ::testing::Values(CarryCase{"kinematicBodySetEveryFrame", true, false},
                                           CarryCase{"kinematicBodyTweened", true, true},
                                           CarryCase{"plainColliderSetEveryFrame", false, false},
                                           CarryCase{"plainColliderTweened", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KinematicCarry, ABodyOnABouncerLeavesNoFasterThanThePieceMoves) {
  // A bouncer's rise: 10 m up with the springy easing, as the track's bouncer does it.
  GameObject* p = platform({0, -2, 0}, {3, 0.4f, 3}, false);
  GameObject* crate = box("crate", {0, -1.29f, 0}, {1.2f, 0.5f, 0.5f}, 2);
  auto* rb = crate->GetComponent<Rigidbody>();
  frames(20);
  Tween::MoveTo(p, {.y = 8, .time = 1, .easetype = "spring"});
  float pieceFastest = 0, crateFastest = 0, lastY = p->transform()->position().y;
  frames(150, [&] {
    float y = p->transform()->position().y;
    pieceFastest = std::max(pieceFastest, std::fabs(y - lastY) / static_cast<float>(kFrame));
    lastY = y;
    crateFastest = std::max(crateFastest, rb->velocity().magnitude());
  });
  EXPECT_GT(crateFastest, 5) << "the bouncer does throw it";
  EXPECT_LE(crateFastest, pieceFastest * 1.1f) << "piece's fastest " << pieceFastest;
}

struct JumpCase {
  const char* name;
  Vector3 jump;  // m, in one frame
};

class JumpingPiece : public KinematicCarry, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpingPiece, ABodyOnAPieceThatJumpsKeepsItsVelocity) {
  for (bool withBody : {true, false}) {
    SCOPED_TRACE(withBody ? "kinematic body" : "plain collider");
    GameObject* p = platform({0, 0, 0}, {40, 0.5f, 4}, withBody);
    GameObject* crate = box("crate", {0, 0.76f, 0}, {1, 1, 1}, 2);
    auto* rb = crate->GetComponent<Rigidbody>();
    frames(30);
    Vector3 before = rb->velocity();
    p->transform()->setPosition(GetParam().jump);
    frames(3);
    EXPECT_LT((rb->velocity() - before).magnitude(), 1.5f)
        << "velocity " << rb->velocity().x << ", " << rb->velocity().y;
    EXPECT_LT(crate->transform()->position().y, 3) << "not thrown";
    Destroy(p);
    Destroy(crate);
    frames(1);
  }
}

INSTANTIATE_TEST_SUITE_P(Jumps, JumpingPiece,
                         ::testing::Values(JumpCase{"sideways", {2, 0, 0}},
                                           JumpCase{"upIntoTheBody", {0, 0.6f, 0}},
                                           JumpCase{"down", {0, -0.8f, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KinematicCarry, AMoverThatStopsLeavesItsLoadAtRest) {
  GameObject* p = platform({0, 0, 0}, {12, 0.5f, 4}, true);
  GameObject* crate = box("crate", {0, 0.76f, 0}, {1, 1, 1}, 2);
  frames(30);
  frames(30, [&] { p->transform()->setPosition(p->transform()->position() + Vector3{0.05f, 0, 0}); });
  frames(60);
  EXPECT_NEAR(crate->GetComponent<Rigidbody>()->velocity().magnitude(), 0, 0.05f);
}

}  // namespace
}  // namespace engine::test
