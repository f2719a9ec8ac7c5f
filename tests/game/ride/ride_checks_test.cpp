// The controller's rules on the shipped level and bike: the flip window, lean back over lean
// forward, throttle with brake, the front-wheel ray, and what the rider's body ignores.
// States that are awkward to ride into are set directly on the bike's bodies.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/collider.h"
#include "engine/rigidbody.h"
#include "ride_fixture.h"

namespace ridetest {
namespace {

class RideChecks : public RideTest {
 protected:
  void ride() {
    // A fresh engine for every run: a reloaded physics world is not bit-identical to a new one.
    TearDown();
    SetUp();
    loadLevel("TraxLevel-2");  // no help screen: the bike answers at once
    advance(1.0);              // settled on the ground
  }
  Rigidbody* rb(const char* name) { return GameObject::Find(name)->GetComponent<Rigidbody>(); }
  Transform* root() { return GameObject::Find("Playerbike1")->transform(); }
  /// The whole rig's velocity along the track (m/s): its momentum over its mass, which turning the
  /// frame about its own centre does not change.
  float rigVelocityX() {
    float momentum = 0, mass = 0;
    for (Rigidbody* r : root()->gameObject()->GetComponentsInChildren<Rigidbody>()) {
      momentum += r->mass * r->velocity().x;
      mass += r->mass;
    }
    return momentum / mass;
  }
  float alpha(const char* image) { return GameObject::Find(image)->GetComponent<ScreenImage>()->color.a; }
  /// Shows the frame at these roll angles, one frame each, with physics stopped.
  void rollThrough(const std::vector<float>& angles) {
    Time::setTimeScale(0);
    for (float z : angles) {
      rb("body")->MoveRotation(Quaternion::Euler(0, 0, z));
      frames(1);
    }
  }
  void hold(std::initializer_list<const char*> keys) {
    for (const char* k : keys) state().input.keyDown(k);
    frames(1);  // the frame's input sets the flags; the next step acts on them
  }
};

TEST_F(RideChecks, BackFlipNoticeOnlyThroughTheWindowAndNoFrontFlipAfterIt) {
  ride();
  Motorcycle_Controller* m = bike();
  rollThrough({90, 180, 209, 225, 300, 330});
  EXPECT_FALSE(RideProbe::flip(*m)) << "209 and 225 both lie outside 210-220: no flip armed";
  rollThrough({250, 215, 300});
  EXPECT_TRUE(RideProbe::flip(*m));
  rollThrough({321});
  EXPECT_FALSE(RideProbe::flip(*m)) << "the back flip was noticed";
  rollThrough({10, 29});
  Time::setTimeScale(1);
  rb("body")->MoveRotation(Quaternion::identity());
  advance(0.5);
  EXPECT_GT(alpha("backFlip"), 0.2f);
  EXPECT_LT(alpha("frontFlip"), 0.01f) << "no front-flip notice after a back flip";
}

TEST_F(RideChecks, FrontFlipNoticeThroughTheWindowTheOtherWay) {
  ride();
  rollThrough({330, 270, 215, 120, 29});
  Time::setTimeScale(1);
  rb("body")->MoveRotation(Quaternion::identity());
  advance(0.5);
  EXPECT_GT(alpha("frontFlip"), 0.2f);
  EXPECT_LT(alpha("backFlip"), 0.01f);
}

TEST_F(RideChecks, LeanBackWinsOverLeanForward) {
  auto run = [&](std::initializer_list<const char*> keys) {
    ride();
    hold(keys);
    advance(0.3);
    Vector3 p = GameObject::Find("body")->transform()->position();
    Vector3 w = rb("body")->angularVelocity();
    Vector3 h = GameObject::Find("hips")->transform()->position();
    return std::vector<float>{p.x, p.y, w.z, h.x, h.y};
  };
  std::vector<float> back = run({"Left"});
  std::vector<float> both = run({"Left", "Right"});
  std::vector<float> forward = run({"Right"});
  // Each run starts a fresh engine, so the same inputs give the same ride to the bit.
  float apart = 0;
  for (size_t i = 0; i < back.size(); ++i) apart = std::max(apart, std::fabs(forward[i] - back[i]));
  EXPECT_EQ(both, back) << "lean forward is not looked at while lean back is held";
  EXPECT_GT(apart, 0.05f) << "lean forward alone does change the ride";
  EXPECT_GT(back[2], 0.3f) << "leaning back lifts the front (turns the frame nose up)";
}

TEST_F(RideChecks, ThrottleAndBrakeBothActInOneStep) {
  // In the air (no ground under the rear wheel) the drive and the brake are plain angular
  // impulses on the rear wheel; with both held, both land in the same step.
  auto kick = [&](std::initializer_list<const char*> keys) {
    ride();
    root()->setPosition(root()->position() + Vector3{0, 30, 0});
    frames(1, 0.02);  // one step: the ground probe now finds nothing
    hold(keys);
    float before = rb("rear wheel")->angularVelocity().z;
    frames(1, 0.02);
    return rb("rear wheel")->angularVelocity().z - before;
  };
  float drive = kick({"Up"}), brake = kick({"Down"}), both = kick({"Up", "Down"}), none = kick({});
  EXPECT_LT(drive - none, -1.0f);
  EXPECT_GT(brake - none, 0.2f);
  EXPECT_NEAR(both - none, (drive - none) + (brake - none), 0.05f * std::fabs(drive - none));
}

TEST_F(RideChecks, FrontWheelRayPushesWhenGroundIsWithinReachAndSpinsWhenNot) {
  auto lean = [&](float height) {
    ride();
    root()->setPosition(root()->position() + Vector3{0, height, 0});
    frames(1, 0.02);
    hold({"Up", "Right"});
    float vx = rigVelocityX();
    Quaternion q0 = rb("body")->rotation();
    frames(10, 0.02);
    float turned =
        Quaternion::Angle(q0, rb("body")->rotation()) * (rb("body")->angularVelocity().z < 0 ? -1 : 1);
    return std::pair{turned, rigVelocityX() - vx};
  };
  auto [nearSpin, nearPush] = lean(1.0f);  // ground 1 m below the front wheel: within R + 2
  auto [farSpin, farPush] = lean(20.0f);
  EXPECT_GT(nearSpin, -3.0f) << "within reach the frame is pushed, not spun (degrees)";
  EXPECT_GT(nearPush, farPush + 0.3f) << "the push of 300 N along the track (m/s)";
  EXPECT_LT(farSpin, -10.0f) << "out of reach the frame turns nose-down (degrees)";
}

TEST_F(RideChecks, CoinsAndTheRidersOwnHeadDoNotCrashButAWallDoes) {
  ride();
  state().input.keyDown("Up");
  advance(1.0);
  EXPECT_FALSE(Motorcycle_Controller::crash) << "riding: the head sits inside the rider's own body";
  state().input.keyUp("Up");
  auto dropOnRider = [&](const char* name, const char* tag) {
    GameObject* go = GameObject::Create(name);
    go->tag = tag;
    go->transform()->setPosition(GameObject::Find("BodyTrigger")->transform()->position());
    go->AddComponent<SphereCollider>()->radius = 0.1f;
    frames(2);
    return go;
  };
  dropOnRider("coin", "Coin");
  EXPECT_FALSE(Motorcycle_Controller::crash) << "a coin passes through the rider";
  dropOnRider("rock", "Untagged");
  EXPECT_TRUE(Motorcycle_Controller::crash) << "anything else reaching the body crashes";
}

}  // namespace
}  // namespace ridetest
