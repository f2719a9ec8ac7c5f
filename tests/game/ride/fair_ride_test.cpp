// Save points a jump cannot skip, and flips that count only as stunts.
//
// A save point reaches from the track to far above the jumps of its stretch: a bike flying over
// it registers it, and the rider's body, which takes anything it meets for a crash, passes
// through it untouched. A flip notice is the controller's to show; the ride's stats count it only
// when it was turned in the air, outside a loop, and the ride has not crashed a second later.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/physics.h"
#include "engine/screen_image.h"
#include "game/bests/ride_log.h"
#include "ride_fixture.h"

namespace ridetest {
namespace {

class FairRide : public RideTest {
 protected:
  GameObject* rig() { return GameObject::Find("Playerbike1"); }
  Transform* frame() { return GameObject::Find("body")->transform(); }
  /// Ends the ride (the next scene's start commits its stats) and returns them.
  RideLog::Stats endRide() {
    loadNamed("MenuNew");
    frames(1);
    return RideLog::stats();
  }
};

TEST_F(FairRide, AJumpOverASavePointRegistersItAndCrashesNothing) {
  struct Case {
    float height;  ///< of the frame above the track as it passes the save point (m)
  };
  for (Case c : {Case{1.5f}, Case{4.0f}, Case{7.5f}}) {
    SCOPED_TRACE(c.height);
    camer::savePoint1 = camer::savePoint2 = false;
    loadLevel("TraxLevel-2");
    const float at = GameObject::Find("SavePoint1")->transform()->position().x;
    // 5 m before it at 10 m/s: half a second of flight, which falls 1.23 m.
    const Vector3 start = frame()->position();
    launchRig(rig(), Vector3{at - 5, c.height + 1.23f, 0} - start, {10, 0, 0});
    bool bodyPassed = false;
    float crossedAt = -1;
    for (int i = 0; i < 60 && frame()->position().x < at + 1.5f; ++i) {
      frames(1);
      if (crossedAt < 0 && frame()->position().x > at) crossedAt = frame()->position().y;
      bodyPassed = bodyPassed || GameObject::Find("BodyTrigger")->transform()->position().x > at;
    }
    EXPECT_GT(crossedAt, c.height - 0.3f) << "flew over it";
    EXPECT_TRUE(bodyPassed);
    EXPECT_TRUE(camer::savePoint1) << "registered";
    EXPECT_FALSE(camer::savePoint2);
    EXPECT_FALSE(Motorcycle_Controller::crash) << "the rider's body went through the save point untouched";
  }
}

TEST_F(FairRide, SavePointsMeetOnlyTheBikesParts) {
  loadLevel("TraxLevel-2");
  GameObject* save = GameObject::Find("SavePoint1");
  const int layer = save->layer, bike = LayerMask::NameToLayer("Motorcycle");
  EXPECT_EQ(layer, LayerMask::NameToLayer("Ignore Raycast")) << "the ground probes pass through it";
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(layer, bike));
  for (const char* other : {"Ragdoll", "Default", "Ignore Raycast"})
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(layer, LayerMask::NameToLayer(other))) << other;
  // Moved over the standing rider's body: the frame registers it, the body never reports it.
  save->transform()->setPosition(GameObject::Find("BodyTrigger")->transform()->position() -
                                 Vector3{0, 1.6f, 0});
  frames(3);
  EXPECT_TRUE(camer::savePoint1);
  EXPECT_FALSE(Motorcycle_Controller::crash);
}

TEST_F(FairRide, ALoopShowsTheNoticeButCountsNoFlip) {
  loadLevel("TraxLevel-1");
  closeHelp();
  frames(2);
  launchRig(rig(), {118, 0, 0}, {16, 0, 0});  // onto the run-up to the loop
  state().input.keyDown("Up");
  ScreenImage* notice = GameObject::Find("backFlip")->GetComponent<ScreenImage>();
  float shown = 0;
  const int before = RideLog::stats().backFlips;
  for (int i = 0; i < 600 && frame()->position().x < 149; ++i) {
    frames(1);
    shown = std::max(shown, notice->color.a);
  }
  ASSERT_GT(frame()->position().x, 149) << "through the loop";
  state().input.keyUp("Up");
  state().input.keyDown("Down");
  advance(1.5);
  EXPECT_FALSE(Motorcycle_Controller::crash);
  EXPECT_GT(shown, 0.4f) << "the notice still shows round the loop";
  RideLog::Stats s = endRide();
  EXPECT_EQ(s.backFlips, before);
  EXPECT_EQ(s.frontFlips, 0);
}

TEST_F(FairRide, AFlipInTheAirCountsUnlessTheRideCrashesRightAfter) {
  struct Case {
    const char* what;
    float crashAfter;  ///< s after the notice; < 0: no crash
    int counted;
  };
  for (Case c : {Case{"a stunt", -1, 1}, Case{"a crash tumble", 0.4f, 0}}) {
    SCOPED_TRACE(c.what);
    const int before = RideLog::stats().backFlips;
    loadLevel("TraxLevel-2");
    // High above the start, lean back held: a back flip in the air, long before any landing.
    launchRig(rig(), {0, 60, 0}, {});
    state().input.keyDown("Left");
    ScreenImage* notice = GameObject::Find("backFlip")->GetComponent<ScreenImage>();
    int i = 0;
    for (; i < 180 && notice->color.a < 0.1f; ++i) frames(1);
    ASSERT_LT(i, 180) << "the back flip is noticed";
    state().input.keyUp("Left");
    if (c.crashAfter >= 0) {
      advance(c.crashAfter);
      Motorcycle_Controller::crash = true;  // what the body trigger does on a contact
    }
    advance(1.5 - std::max(0.0f, c.crashAfter));
    EXPECT_EQ(endRide().backFlips - before, c.counted);
  }
}

}  // namespace
}  // namespace ridetest
