// How the shipped bike "Playerbike1" rides, on a long flat test ground: it accelerates briskly,
// rests without jitter or sinking, loops a back flip in the air, lifts a wheelie and falls apart
// believably after a crash. Each test prints its figure ("figure: ...").

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/collider.h"
#include "engine/joints.h"
#include "engine/rigidbody.h"
#include "ride_fixture.h"

namespace ridetest {
namespace {

// Flat ground tagged "Ground" from x = -50 to 950 with its top at y = 0, and the HUD the bike's
// controller looks up by name.
const char* kFlatGround = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -12], "components": [{"type": "Camera"}]},
  {"name": "flat", "tag": "Ground", "position": [450, -1, 0], "scale": [1000, 2, 6], "components": [{"type": "BoxCollider"}]},
  {"name": "Acceleration", "position": [0.87, 0.04, 1], "components": [{"type": "ScreenImage", "pixelInset": [0, 0, 150, 150]}]},
  {"name": "back", "position": [0.74, 0.04, 1], "components": [{"type": "ScreenImage", "pixelInset": [0, 0, 150, 150]}]},
  {"name": "tiltleft", "position": [0.02, 0.04, 1], "components": [{"type": "ScreenImage", "pixelInset": [0, 0, 150, 150]}]},
  {"name": "tiltright", "position": [0.15, 0.04, 1], "components": [{"type": "ScreenImage", "pixelInset": [0, 0, 150, 150]}]},
  {"name": "backFlip", "position": [0.4, 0.62, 2], "components": [{"type": "ScreenImage", "pixelInset": [0, 0, 272, 122]}]},
  {"name": "frontFlip", "position": [0.4, 0.62, 2], "components": [{"type": "ScreenImage", "pixelInset": [0, 0, 272, 122]}]}
]})";

const char* kRigBodies[] = {"body", "front fork", "rear fork", "front wheel", "rear wheel", "hips",
                            "BodyTrigger", "leftHand", "rightHand", "leftFoot", "rightFoot"};

class BikeHandling : public RideTest {
 protected:
  void placeBike(Vector3 at) {
    loadScene(kFlatGround, "FlatGround");
    ASSERT_NE(Instantiate("Playerbike1", at, Quaternion::identity()), nullptr);
    frames(1);
    frame_ = GameObject::Find("body")->GetComponent<Rigidbody>();
  }
  Rigidbody* rb(const char* name) { return GameObject::Find(name)->GetComponent<Rigidbody>(); }
  Vector3 pos(const char* name) { return GameObject::Find(name)->transform()->position(); }
  float wheelRadius() { return GameObject::Find("rear wheel")->GetComponent<SphereCollider>()->radius; }
  /// Lowest point of the two wheels relative to the ground top (m; negative = sunk in).
  float wheelClearance() {
    return std::min(pos("front wheel").y, pos("rear wheel").y) - wheelRadius();
  }
  Rigidbody* frame_ = nullptr;
};

TEST_F(BikeHandling, AcceleratesBrisklyFromRestOnFlatGround) {
  placeBike({0, 0.05f, 0});
  advance(1.0);
  state().input.keyDown("Up");
  advance(3.0);
  float v = frame_->velocity().x;
  std::printf("figure: speed after 3 s of throttle from rest: %.2f m/s (%.1f km/h), %.1f m ridden\n", v, v * 3.6f,
              pos("body").x);
  EXPECT_GT(v, 9.0f);
  float z = frame_->transform()->eulerAngles().z;
  EXPECT_TRUE(z < 30 || z > 330) << "still upright, frame at " << z;
}

TEST_F(BikeHandling, RestsWithoutJitterAndNeverSinks) {
  placeBike({0, 0.05f, 0});
  advance(2.0);
  Vector3 start = pos("body");
  float worst = 0, fastest = 0, lowest = 1;
  for (int i = 0; i < 300; ++i) {
    frames(1);
    worst = std::max(worst, (pos("body") - start).magnitude());
    fastest = std::max(fastest, frame_->velocity().magnitude());
    lowest = std::min(lowest, wheelClearance());
  }
  std::printf("figure: rest jitter over 5 s: frame moved at most %.2f mm, top speed %.4f m/s; wheels %.1f mm %s the ground\n",
              worst * 1000, fastest, std::fabs(lowest) * 1000, lowest < 0 ? "into" : "above");
  EXPECT_LT(worst, 0.002f);
  EXPECT_GT(lowest, -0.02f);
}

TEST_F(BikeHandling, LeanBackLoopsABackFlipInTheAir) {
  placeBike({0, 60, 0});
  state().input.keyDown("Left");
  float turned = 0, last = frame_->transform()->eulerAngles().z, t = 0;
  while (turned < 360 && t < 5) {
    frames(1);
    t += 1.0f / 60;
    float z = frame_->transform()->eulerAngles().z;
    float d = z - last;
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    turned += d;
    last = z;
  }
  std::printf("figure: time to a full back flip in the air (lean back held): %.2f s\n", t);
  EXPECT_GE(turned, 360) << "a full turn backwards";
  EXPECT_LT(t, 1.6f);
}

TEST_F(BikeHandling, ThrottleAndLeanBackLiftAWheelieThatComesBackDown) {
  placeBike({0, 0.05f, 0});
  advance(0.5);
  state().input.keyDown("Up");
  advance(1.5);
  state().input.keyDown("Left");
  float lift = 0;
  for (int i = 0; i < 24; ++i) {
    frames(1);
    lift = std::max(lift, pos("front wheel").y - wheelRadius());
  }
  state().input.keyUp("Left");
  state().input.keyUp("Up");  // off the throttle: the front comes down
  float tilt = 0;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    lift = std::max(lift, pos("front wheel").y - wheelRadius());
    float z = frame_->transform()->eulerAngles().z;
    tilt = std::max(tilt, z > 180 ? 0 : z);
  }
  std::printf("figure: wheelie after 0.4 s of lean back at speed: front wheel up to %.2f m, frame up to %.0f deg\n",
              lift, tilt);
  EXPECT_GT(lift, 0.3f);
  EXPECT_LT(tilt, 80) << "the bike did not go over backwards";
  EXPECT_LT(pos("front wheel").y - wheelRadius(), 0.05f) << "it comes back down and rolls on";
  EXPECT_FALSE(Motorcycle_Controller::crash);
}

TEST_F(BikeHandling, CrashedRiderFallsAsALooseRagdoll) {
  placeBike({0, 0.05f, 0});
  advance(0.5);
  state().input.keyDown("Up");
  advance(1.5);
  Motorcycle_Controller::crash = true;  // what the body trigger does on a contact
  advance(3.0);
  EXPECT_TRUE(Motorcycle_Controller::crashed);
  float lowest = 1;
  for (const char* n : kRigBodies) {
    ASSERT_TRUE(pos(n).isFinite()) << n;
    lowest = std::min(lowest, pos(n).y);
  }
  Vector3 hips = pos("hips"), torso = pos("BodyTrigger");
  std::printf("figure: 3 s after a crash at speed: hips at height %.2f m, torso at %.2f m, %.2f m from the frame; "
              "lowest part %.2f m\n", hips.y, torso.y, (hips - pos("body")).magnitude(), lowest);
  EXPECT_LT(hips.y, 0.5f) << "the rider lies on the ground";
  EXPECT_GT(lowest, -0.1f) << "nothing fell through the ground";
  EXPECT_LT(torso.y, 1.0f);
  EXPECT_EQ(Debug::Count("simulation diverged"), 0);
}

}  // namespace
}  // namespace ridetest
