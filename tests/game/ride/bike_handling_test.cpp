// How the eight shipped bikes "Playerbike1" … "Playerbike8" ride, on a long flat test ground:
// each carries the full rig the ride relies on, rests without jitter or sinking, accelerates
// briskly, loops a back flip in the air, lifts a wheelie that comes back down and falls apart
// believably after a crash. One more test measures every bike's handling figures, prints them
// as the table of docs/bikes.md ("figure: | ..."), and checks that they rise with the unlock
// order.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/collider.h"
#include "engine/joints.h"
#include "engine/particle_system.h"
#include "engine/physics.h"
#include "engine/rigidbody.h"
#include "game/frontend/selected_bike_data.h"
#include "ride_fixture.h"

namespace ridetest {
namespace {

const char* kBikeParts[] = {"body", "front fork", "rear fork", "front wheel", "rear wheel"};
const char* kRiderParts[] = {"hips", "BodyTrigger", "leftHand", "rightHand", "leftFoot", "rightFoot"};
constexpr int kBikes = 8;

std::string bikeName(int k) { return "Playerbike" + std::to_string(k); }

class BikeRig : public RideTest {
 protected:
  void placeBike(int k, Vector3 at) {
    // A fresh engine for every run: a reloaded physics world is not bit-identical to a new
    // one, and the ride's figures would depend on what ran before.
    TearDown();
    SetUp();
    loadScene(kFlatGround, "FlatGround");
    ASSERT_NE(Instantiate(bikeName(k), at, Quaternion::identity()), nullptr) << bikeName(k);
    frames(1);
    frame_ = GameObject::Find("body")->GetComponent<Rigidbody>();
  }
  Rigidbody* rb(const char* name) { return GameObject::Find(name)->GetComponent<Rigidbody>(); }
  Vector3 pos(const char* name) { return GameObject::Find(name)->transform()->position(); }
  float wheelRadius() { return GameObject::Find("rear wheel")->GetComponent<SphereCollider>()->radius; }
  /// Lowest point of the two wheels relative to the ground top (m; negative = sunk in).
  float wheelClearance() { return std::min(pos("front wheel").y, pos("rear wheel").y) - wheelRadius(); }
  /// Front wheel's lowest point above the ground top (m).
  float frontLift() {
    return pos("front wheel").y - GameObject::Find("front wheel")->GetComponent<SphereCollider>()->radius;
  }
  /// The frame's pitch, nose up positive (degrees, -180 to 180).
  float pitch() {
    float z = frame_->transform()->eulerAngles().z;
    return z > 180 ? z - 360 : z;
  }
  Rigidbody* frame_ = nullptr;
};

// ---------------------------------------------------------------------------
// every bike, one row each
// ---------------------------------------------------------------------------

class EachBike : public BikeRig, public ::testing::WithParamInterface<int> {};

TEST_P(EachBike, CarriesTheWholeRig) {
  const int k = GetParam();
  placeBike(k, {0, 0.05f, 0});
  GameObject* root = GameObject::Find(bikeName(k));
  ASSERT_NE(root, nullptr);
  const int motorcycle = LayerMask::NameToLayer("Motorcycle"), ragdoll = LayerMask::NameToLayer("Ragdoll");
  for (const char* n : kBikeParts) {
    GameObject* go = GameObject::Find(n);
    ASSERT_NE(go, nullptr) << n;
    EXPECT_EQ(go->layer, motorcycle) << n;
    EXPECT_NE(go->GetComponent<Rigidbody>(), nullptr) << n;
  }
  for (const char* n : kRiderParts) {
    GameObject* go = GameObject::Find(n);
    ASSERT_NE(go, nullptr) << n;
    EXPECT_EQ(go->layer, ragdoll) << n;
  }
  ASSERT_NE(GameObject::Find("Head001"), nullptr);
  EXPECT_EQ(GameObject::Find("Head001")->layer, ragdoll);
  for (const char* n : {"front wheel", "rear wheel"})
    EXPECT_NE(GameObject::Find(n)->GetComponent<SphereCollider>(), nullptr) << n << " rolls on a collider";
  EXPECT_NE(GameObject::Find("body")->GetComponent<camTrigger>(), nullptr) << "camTrigger is on the frame";
  GameObject* torso = GameObject::Find("BodyTrigger");
  EXPECT_NE(torso->GetComponent<BodyTriggerCs>(), nullptr);
  bool trigger = false;
  for (Collider* c : torso->GetComponents<Collider>()) trigger = trigger || c->isTrigger;
  EXPECT_TRUE(trigger) << "the rider's body reports what reaches it";
  // The four hinges a crash destroys hold the rider to the bar and the pegs.
  for (const char* n : {"leftHand", "rightHand", "leftFoot", "rightFoot"}) {
    HingeJoint* h = GameObject::Find(n)->GetComponent<HingeJoint>();
    ASSERT_NE(h, nullptr) << n;
    EXPECT_EQ(h->connectedBody.get(), frame_) << n << " is held to the frame";
  }
  Motorcycle_Controller* m = root->GetComponent<Motorcycle_Controller>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->body.get(), frame_);
  const std::pair<const char*, Transform*> refs[] = {{"front fork", m->frontFork.get()},
                                                     {"rear fork", m->rearFork.get()},
                                                     {"front wheel", m->frontWheel.get()},
                                                     {"rear wheel", m->rearWheel.get()},
                                                     {"hips", m->hips.get()},
                                                     {"leftHand", m->leftHand.get()},
                                                     {"rightHand", m->rightHand.get()},
                                                     {"leftFoot", m->leftFoot.get()},
                                                     {"rightFoot", m->rightFoot.get()}};
  for (auto& [n, t] : refs) EXPECT_EQ(t, GameObject::Find(n)->transform()) << n;
  ASSERT_NE(m->dirt.get(), nullptr);
  EXPECT_EQ(m->dirt->gameObject()->name, "dirt");
  const std::pair<const char*, ScreenImage*> images[] = {
      {"Acceleration", m->throttleTexture.get()}, {"back", m->brakeTexture.get()},
      {"tiltleft", m->leftTexture.get()},         {"tiltright", m->rightTexture.get()},
      {"Acceleration", m->buttonDrive.get()},     {"back", m->buttonDriveBackwards.get()},
      {"tiltright", m->buttonTurnRight.get()},    {"tiltleft", m->buttonTurnLeft.get()}};
  for (auto& [n, img] : images) EXPECT_EQ(img, GameObject::Find(n)->GetComponent<ScreenImage>()) << n;
  // Held to the x-y plane until a crash: the bike's bodies and the hips.
  for (const char* n : {"body", "front fork", "rear fork", "front wheel", "rear wheel", "hips"})
    EXPECT_NE(rb(n)->constraints & RigidbodyConstraints::FreezePositionZ, 0) << n;
}

TEST_P(EachBike, RestsWithoutJitterAndNeverSinks) {
  placeBike(GetParam(), {0, 0.05f, 0});
  advance(2.0);
  Vector3 start = pos("body");
  float worst = 0, lowest = 1;
  for (int i = 0; i < 300; ++i) {
    frames(1);
    worst = std::max(worst, (pos("body") - start).magnitude());
    lowest = std::min(lowest, wheelClearance());
  }
  std::printf("figure: %s rest over 5 s: frame moved at most %.3f mm; wheels %.1f mm %s the ground\n",
              bikeName(GetParam()).c_str(), worst * 1000, std::fabs(lowest) * 1000,
              lowest < 0 ? "into" : "above");
  EXPECT_LT(worst, 0.001f);
  EXPECT_GT(lowest, -0.02f);
}

TEST_P(EachBike, ThrottleAndLeanBackLiftAWheelieThatComesBackDown) {
  placeBike(GetParam(), {0, 0.05f, 0});
  advance(0.5);
  state().input.keyDown("Up");
  advance(1.5);
  state().input.keyDown("Left");
  float lift = 0;
  for (int i = 0; i < 24; ++i) {
    frames(1);
    lift = std::max(lift, frontLift());
  }
  state().input.keyUp("Left");
  state().input.keyUp("Up");  // off the throttle: the front comes down
  float tilt = 0;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    lift = std::max(lift, frontLift());
    tilt = std::max(tilt, pitch());
  }
  EXPECT_GT(lift, 0.2f);
  EXPECT_LT(tilt, 80) << "the bike did not go over backwards";
  EXPECT_LT(frontLift(), 0.05f) << "it comes back down and rolls on";
  EXPECT_GT(frame_->velocity().x, 3.0f) << "and rolls on";
  EXPECT_FALSE(Motorcycle_Controller::crash);
}

TEST_P(EachBike, LandsADropOnBothWheelsAndRollsOn) {
  // Off a 2.5 m drop at 6 m/s: the tyres squash into the ground on impact (the solver's
  // contact), then the bike stands on them again and rolls on with the rider aboard.
  placeBike(GetParam(), {0, 2.5f, 0});
  for (const char* n : kBikeParts) rb(n)->setVelocity({6, 0, 0});
  for (const char* n : kRiderParts) rb(n)->setVelocity({6, 0, 0});
  float impact = 1, after = 1;
  for (int i = 0; i < 120; ++i) {
    frames(1);
    (i < 60 ? impact : after) = std::min(i < 60 ? impact : after, wheelClearance());
  }
  EXPECT_FALSE(Motorcycle_Controller::crash) << "the rider stays on";
  std::printf(
      "figure: %s off a 2.5 m drop: tyres %.0f mm into the ground on impact, at most %.0f mm in the "
      "second after\n",
      bikeName(GetParam()).c_str(), -impact * 1000, -after * 1000);
  EXPECT_GT(impact, -0.2f) << "no wheel punches through the ground";
  EXPECT_GT(after, -0.15f) << "the wheels ride on the ground again, not sunk to the axle";
  EXPECT_GT(frame_->velocity().x, 2.0f) << "it rolls on";
  EXPECT_LT(std::fabs(pitch()), 20.0f) << "upright on both wheels";
}

TEST_P(EachBike, CrashedRiderFallsAsALooseRagdoll) {
  placeBike(GetParam(), {0, 0.05f, 0});
  advance(0.5);
  state().input.keyDown("Up");
  advance(1.5);
  Motorcycle_Controller::crash = true;  // what the body trigger does on a contact
  advance(5.0);
  EXPECT_TRUE(Motorcycle_Controller::crashed);
  float lowest = 1;
  for (const char* n : kBikeParts) lowest = std::min(lowest, pos(n).y);
  for (const char* n : kRiderParts) {
    ASSERT_TRUE(pos(n).isFinite()) << n;
    lowest = std::min(lowest, pos(n).y);
  }
  Vector3 hips = pos("hips"), torso = pos("BodyTrigger");
  std::printf(
      "figure: %s 5 s after a crash at speed: hips at %.2f m, torso at %.2f m, %.2f m from the frame (frame "
      "at %.2f m, %.0f deg)\n",
      bikeName(GetParam()).c_str(), hips.y, torso.y, (hips - pos("body")).magnitude(), pos("body").y,
      pitch());
  EXPECT_LT(hips.y, 0.5f) << "the rider lies on the ground";
  EXPECT_LT(torso.y, 1.0f);
  // beside the frame, not held in it: the hips' radius and half the frame's width apart at least
  EXPECT_GT((hips - pos("body")).magnitude(), 0.25f) << "off the bike";
  EXPECT_GT(lowest, -0.1f) << "nothing fell through the ground";
  EXPECT_EQ(Debug::Count("simulation diverged"), 0);
}

INSTANTIATE_TEST_SUITE_P(Bikes, EachBike, ::testing::Range(1, kBikes + 1),
                         [](const ::testing::TestParamInfo<int>& i) { return bikeName(i.param); });

// ---------------------------------------------------------------------------
// handling figures
// ---------------------------------------------------------------------------

struct Figures {
  float speed3 = 0;    ///< speed after 3 s of throttle from rest (m/s)
  float top = 0;       ///< top speed with the throttle held (m/s)
  float flip = 0;      ///< time of a full back flip in the air, lean back held (s)
  float wheelie = 0;   ///< longest time the front wheel stays up (s)
  float wheelieT = 0;  ///< the lean-back time that gave it (s)
};

class HandlingFigures : public BikeRig {
 protected:
  /// Throttle from rest on flat ground: the speed after 3 s and the top speed within 20 s.
  void straight(int k, Figures& f) {
    placeBike(k, {0, 0.05f, 0});
    advance(1.0);
    state().input.keyDown("Up");
    advance(3.0);
    f.speed3 = frame_->velocity().x;
    f.top = f.speed3;
    for (int i = 0; i < 17 * 60; ++i) {
      frames(1);
      f.top = std::max(f.top, frame_->velocity().x);
    }
    EXPECT_FALSE(Motorcycle_Controller::crash) << bikeName(k);
  }
  /// Dropped from high up with lean back held: the time until the frame has turned 360°.
  void flip(int k, Figures& f) {
    placeBike(k, {0, 60, 0});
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
    EXPECT_GE(turned, 360) << bikeName(k) << ": a full turn backwards";
    f.flip = t;
  }
  /// From 5 m/s, throttle and lean back held for T s, then both let go: how long the front
  /// wheel stays up, or -1 when the frame passed 90° (the bike went over).
  float wheelie(int k, float T) {
    placeBike(k, {0, 0.05f, 0});
    advance(0.5);
    state().input.keyDown("Up");
    for (int i = 0; i < 600 && frame_->velocity().x < 5; ++i) frames(1);
    state().input.keyDown("Left");
    const int held = static_cast<int>(std::lround(T * 60));
    float up = 0, start = -1, t = 0;
    for (int i = 0; i < held + 6 * 60; ++i) {
      if (i == held) {
        state().input.keyUp("Left");
        state().input.keyUp("Up");
      }
      frames(1);
      t += 1.0f / 60;
      if (pitch() > 90 || Motorcycle_Controller::crash) return -1;
      bool lifted = frontLift() > 0.05f;
      if (lifted && start < 0) start = t;
      if (!lifted && start >= 0) break;
      if (start >= 0) up = t - start;
    }
    return up;
  }
  Figures measure(int k) {
    Figures f;
    straight(k, f);
    flip(k, f);
    for (int i = 1; i <= 10; ++i) {
      float T = 0.1f * static_cast<float>(i);
      float up = wheelie(k, T);
      if (up > f.wheelie) {
        f.wheelie = up;
        f.wheelieT = T;
      }
    }
    return f;
  }
};

TEST_F(HandlingFigures, RiseWithTheUnlockOrder) {
  std::vector<Figures> all;
  std::printf(
      "figure: | bike | after 3 s (m/s) | top speed (m/s) | back flip (s) | wheelie (s) | lean back for (s) "
      "|\n");
  std::printf("figure: |---|---|---|---|---|---|\n");
  for (int k = 1; k <= kBikes; ++k) {
    Figures f = measure(k);
    std::printf("figure: | %s | %.2f | %.2f | %.2f | %.2f | %.1f |\n", bikeName(k).c_str(), f.speed3, f.top,
                f.flip, f.wheelie, f.wheelieT);
    all.push_back(f);
  }
  // Every bike rides like a trial bike.
  for (int k = 1; k <= kBikes; ++k) {
    const Figures& f = all[k - 1];
    EXPECT_GT(f.speed3, 9.0f) << bikeName(k) << " accelerates briskly";
    EXPECT_LT(f.flip, 1.6f) << bikeName(k) << " loops a back flip";
    EXPECT_GT(f.wheelie, 0.3f) << bikeName(k) << " lifts a wheelie";
  }
  // A later bike is never more than 5 % worse than the one before it, off the line, flat out, round
  // a flip or up on one wheel, and at least 5 % better at top speed, flip time or wheelie.
  for (int k = 2; k <= kBikes; ++k) {
    const Figures &a = all[k - 2], &b = all[k - 1];
    const std::string n = bikeName(k);
    EXPECT_GE(b.speed3, a.speed3 * 0.95f) << n;
    EXPECT_GE(b.top, a.top * 0.95f) << n;
    EXPECT_LE(b.flip, a.flip * 1.05f) << n;
    EXPECT_GE(b.wheelie, a.wheelie * 0.95f) << n;
    EXPECT_TRUE(b.top >= a.top * 1.05f || b.flip <= a.flip * 0.95f || b.wheelie >= a.wheelie * 1.05f)
        << n << " is better than " << bikeName(k - 1) << " at something";
  }
}

}  // namespace
}  // namespace ridetest

namespace ridetest {
namespace {

// The level controller creates the chosen bike at the start marker; a chosen name with no asset
// rides bike 1, said once in the log, so a level never starts without a bike.
class ChosenBike : public RideTest {
 protected:
  void TearDown() override {
    selectedBikeData::selectedbike.clear();
    RideTest::TearDown();
  }
};

TEST_F(ChosenBike, TheLevelCreatesTheChosenBikeAtTheStartMarker) {
  struct Case {
    const char* chosen;
    const char* created;
    int notes;  ///< "no bike" log lines
  };
  const Case cases[] = {{"", "Playerbike1", 0},
                        {"Playerbike5", "Playerbike5", 0},
                        {"Playerbike8", "Playerbike8", 0},
                        {"Playerbike9", "Playerbike1", 1},
                        {"../scenes/TraxLevel-1", "Playerbike1", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    Debug::ClearLog();
    selectedBikeData::selectedbike = c.chosen;
    loadLevel("TraxLevel-2");
    GameObject* bike = GameObject::Find(c.created);
    ASSERT_NE(bike, nullptr);
    Vector3 start = GameObject::Find("playerPoint")->transform()->position();
    EXPECT_NEAR((bike->transform()->position() - start).magnitude(), 0, 1e-4);
    int notes = 0;
    for (const engine::LogLine& l : Debug::Lines()) notes += l.text.find("no bike \"") != std::string::npos;
    EXPECT_EQ(notes, c.notes);
    EXPECT_EQ(camer::mee->player.get(), GameObject::Find("body")->transform())
        << "the camera follows its frame";
    int bikes = 0;
    for (int k = 1; k <= 8; ++k) bikes += GameObject::Find("Playerbike" + std::to_string(k)) != nullptr;
    EXPECT_EQ(bikes, 1);
  }
}

}  // namespace
}  // namespace ridetest
