// The carriers: a 2 s wait, 60 counted frames, a ride of 0.1 m per frame to
// the marker and one front-gate drop — for both the flat and the vertical one.

#include <gtest/gtest.h>

#include <string>

#include "game/track/track_fixture.h"

namespace tracktest {
namespace {

// How each carrier rides: the axis it measures and the rotations that point it at / away from its marker.
template <class T>
struct Ride;
// The typed tests below are written once and take everything that differs between the carriers
// from these constants, including the end of the line logged when the marker is gone.
template <>
struct Ride<truckCarrier> {
  static constexpr const char* kType = "truckCarrier";
  static constexpr int kAxis = 0;  // world x
  static constexpr const char* kTowards = "[0, 0, 0]";
  static constexpr const char* kAway = "[0, 180, 0]";
  static constexpr const char* kStuck = "the carrier stays put";
};
template <>
struct Ride<truckCarrierVerticle> {
  static constexpr const char* kType = "truckCarrierVerticle";
  static constexpr int kAxis = 1;                        // world y
  static constexpr const char* kTowards = "[90, 0, 0]";  // local −z points up
  static constexpr const char* kAway = "[-90, 0, 0]";
  static constexpr const char* kStuck = "the lift stays put";
};

// Axis 0 reads x and any other value reads y, matching the two kAxis values above.
float along(Vector3 v, int axis) { return axis == 0 ? v.x : v.y; }

template <class T>
class Carriers : public TrackTest {
 protected:
  using R = Ride<T>;
  /// A carrier at the origin, its marker `markerAt` along the ride axis, gates 3 m away on either side.
  void build(float markerAt, const char* rotation) {
    // The conditional below yields the component itself, not a copy, so one assignment serves both
    // axes.
    Vector3 marker{};
    (R::kAxis == 0 ? marker.x : marker.y) = markerAt;
    // The rotation is pasted in as JSON text, so it must be a complete array. Both gates start at
    // y = 1 and move by 3, so the back gate ends at 4 and the front one at -2.
    std::string json =
        std::string(R"({"objects": [
      {"name": "carrier", "rotation": )") +
        rotation + R"(, "components": [{"type": ")" + R::kType +
        R"(", "backGate": "back", "frontGate": "front", "targetObj": "marker", "posToIncrease": 3}]},
      {"name": "back", "position": [-3, 1, 5]},
      {"name": "front", "position": [3, 1, 5]},
      {"name": "marker", "position": [)" +
        std::to_string(marker.x) + ", " + std::to_string(marker.y) + R"(, 0]}]})";
    loadScene(json);
    carrier = piece<T>("carrier");
  }
  /// A wheel contact, then frames until the 2 s wait is over (the frame that sets canMove).
  void setOff() {
    touch(carrier, toucher("front wheel"));
    // Stops just short of 2 s, then goes frame by frame to catch the very frame that sets canMove.
    // The tests count frames from there, so the counter must still be 0. The limit of 10 keeps a
    // carrier that never sets off from looping for ever.
    advance(1.95);
    ASSERT_FALSE(TrackProbe::canMove(*carrier));
    for (int i = 0; i < 10 && !TrackProbe::canMove(*carrier); ++i) frames(1);
    ASSERT_TRUE(TrackProbe::canMove(*carrier));
    ASSERT_EQ(TrackProbe::count(*carrier), 0);
  }
  float ride() { return along(pos("carrier"), R::kAxis); }
  T* carrier = nullptr;
};

using CarrierTypes = ::testing::Types<truckCarrier, truckCarrierVerticle>;
// GoogleTest calls GetName to label each typed test, so a failure names the carrier instead of a
// type index.
class CarrierNames {
 public:
  template <class T>
  static std::string GetName(int) {
    return Ride<T>::kType;
  }
};
TYPED_TEST_SUITE(Carriers, CarrierTypes, CarrierNames);

TYPED_TEST(Carriers, AlreadyPastItsMarkerItDropsTheFrontGateOnItsSixtiethFrameExactlyOnce) {
  // The marker lies behind the carrier, so it counts as reached before any ride. The base class
  // depends on the template parameter, which is why inherited members need this-> throughout.
  this->build(-1, TestFixture::R::kTowards);
  this->setOff();
  EXPECT_EQ(Tween::Count(this->obj("back")), 1) << "the back gate rises when the wait ends";
  this->frames(59);
  EXPECT_EQ(TrackProbe::count(*this->carrier), 59);
  EXPECT_EQ(Tween::Count(this->obj("front")), 0);
  this->frames(1);
  EXPECT_EQ(Tween::Count(this->obj("front")), 1) << "requested on the 60th counted frame";
  this->advance(10);
  EXPECT_NEAR(this->pos("front").y, 1 - 3, 1e-4) << "dropped once by posToIncrease";
  EXPECT_NEAR(this->pos("back").y, 1 + 3, 1e-4) << "raised once by posToIncrease";
  EXPECT_NEAR(this->pos("front").x, 3, 1e-6) << "only y is tweened";
  EXPECT_EQ(Tween::Count(this->obj("front")), 0);
  EXPECT_NEAR(this->ride(), 0, 1e-6) << "it never moved";
  // The 60 frames counted so far plus 10 s at 60 frames a second make 660.
  EXPECT_EQ(TrackProbe::count(*this->carrier), 660) << "it keeps counting";
}

TYPED_TEST(Carriers, RidesATenthOfAMetrePerFrameUntilPastItsMarkerThenStops) {
  // The marker sits between two steps, so arrival does not hang on rounding: the 60th frame
  // reaches 0.1 m and ten more reach 1.1 m, the first position past 1.05. Arrival is tested before
  // the next step, so the frame after that drops the gate without moving the carrier.
  this->build(1.05f, TestFixture::R::kTowards);
  this->setOff();
  this->touch(this->carrier, this->toucher("rear wheel"));  // later contacts are ignored
  EXPECT_EQ(RunningCoroutines(this->carrier), 0);
  this->frames(59);
  EXPECT_NEAR(this->ride(), 0, 1e-6) << "still counting";
  this->frames(1);
  EXPECT_NEAR(this->ride(), 0.1f, 1e-4) << "the first step is on the 60th frame";
  this->frames(10);
  EXPECT_NEAR(this->ride(), 1.1f, 1e-3);
  EXPECT_EQ(Tween::Count(this->obj("front")), 0) << "it checks arrival on the next frame";
  this->frames(1);
  EXPECT_EQ(Tween::Count(this->obj("front")), 1);
  this->frames(300);
  EXPECT_NEAR(this->ride(), 1.1f, 1e-3) << "at rest after arrival";
  EXPECT_NEAR(this->pos("front").y, -2, 1e-4);
}

TYPED_TEST(Carriers, PointingAwayItRidesOnForEverAndNeverOpens) {
  this->build(1, TestFixture::R::kAway);
  this->setOff();
  this->advance(10);
  // Ten seconds are 600 frames. The first 59 only count, and the other 541 carry it about 54 m
  // away from the marker.
  EXPECT_LT(this->ride(), -50);
  EXPECT_EQ(Tween::Count(this->obj("front")), 0);
  EXPECT_NEAR(this->pos("front").y, 1, 1e-6);
}

TYPED_TEST(Carriers, WithoutItsMarkerItStaysPutAndSaysSoOnceInItsOwnWords) {
  this->build(1, TestFixture::R::kTowards);
  // Destroyed before the wheel contact, so the carrier goes through its whole wait and count
  // without a target. The 200 frames run well past the 60th, which shows that the line is not
  // repeated on each frame.
  Destroy(this->obj("marker"));
  this->setOff();
  this->frames(200);
  EXPECT_NEAR(this->ride(), 0, 1e-6);
  EXPECT_EQ(Tween::Count(this->obj("front")), 0);
  EXPECT_EQ(this->linesWith(std::string(TestFixture::R::kType) +
                            " on \"carrier\": targetObj is unset or destroyed; " + TestFixture::R::kStuck),
            1);
}

TYPED_TEST(Carriers, ASecondWheelContactDuringTheWaitStartsNothing) {
  this->build(-1, TestFixture::R::kTowards);
  this->touch(this->carrier, this->toucher("front wheel"));
  this->touch(this->carrier, this->toucher("rear wheel"));
  // One coroutine means that the second contact did not start another wait alongside the first.
  EXPECT_EQ(RunningCoroutines(this->carrier), 1);
}

TYPED_TEST(Carriers, PauseHoldsTheWaitAndTheGatesButNotTheCountingOrTheRide) {
  // A marker 100 m away cannot be reached in this test, so arrival never cuts the ride short.
  this->build(100, TestFixture::R::kTowards);
  this->touch(this->carrier, this->toucher("front wheel"));
  Time::setTimeScale(0);
  this->advance(5);
  EXPECT_FALSE(TrackProbe::canMove(*this->carrier)) << "the 2 s wait stands still";
  Time::setTimeScale(1);
  // The full 2 s are still needed, because the 5 s spent paused added nothing to the wait.
  this->advance(2.05);
  ASSERT_TRUE(TrackProbe::canMove(*this->carrier));
  // Read while the gate is still rising, so an unchanged height after the pause shows a halted
  // tween and not a finished one.
  float gateY = this->pos("back").y;
  int counted = TrackProbe::count(*this->carrier);
  Time::setTimeScale(0);
  this->frames(100);
  EXPECT_EQ(this->pos("back").y, gateY) << "the gate tween stands still";
  EXPECT_EQ(TrackProbe::count(*this->carrier), counted + 100);
  // The first step falls on count 60, so the number of steps is the count minus 59: a count of 103
  // would give 44 steps, or 4.4 m.
  EXPECT_NEAR(this->ride(), (counted + 100 - 59) * 0.1f, 1e-3) << "0.1 m per frame while paused";
}

}  // namespace
}  // namespace tracktest
