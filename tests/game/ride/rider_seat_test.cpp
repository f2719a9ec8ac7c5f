// The rider keeps his seat: a hard landing or the loop bends him, and he comes back up to his
// riding height within a second, with nothing reaching his body. Every bike.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/frontend/selected_bike_data.h"
#include "ride_fixture.h"

namespace ridetest {
namespace {

std::string bikeName(int k) { return "Playerbike" + std::to_string(k); }

class RiderSeat : public RideTest, public ::testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    selectedBikeData::selectedbike.clear();
    RideTest::TearDown();
  }
  /// A fresh engine: a reloaded physics world is not bit-identical to a new one.
  void fresh() {
    TearDown();
    SetUp();
  }
  float headY() { return GameObject::Find("Head001")->transform()->position().y; }
  /// The head's height on the bike standing on flat ground, settled (m).
  float ridingHeight() {
    fresh();
    loadScene(kFlatGround, "FlatGround");
    Instantiate(bikeName(GetParam()), {0, 0.05f, 0}, Quaternion::identity());
    advance(2.0);
    return headY();
  }
  struct Recovery {
    float lowest = 10;  ///< lowest head height (m)
    float lastOff = 0;  ///< when the head was last more than 0.1 m off its riding height (s)
  };
  /// Follows the head for `seconds` on flat ground.
  Recovery follow(float riding, float seconds) {
    Recovery r;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      frames(1);
      r.lowest = std::min(r.lowest, headY());
      if (std::fabs(headY() - riding) > 0.1f) r.lastOff = static_cast<float>(i + 1) / 60;
    }
    return r;
  }
};

TEST_P(RiderSeat, ComesBackUpAfterADropOntoFlatGround) {
  const float riding = ridingHeight();
  fresh();
  loadScene(kFlatGround, "FlatGround");
  GameObject* root = Instantiate(bikeName(GetParam()), {0, 2.5f, 0}, Quaternion::identity());
  ASSERT_NE(root, nullptr);
  frames(1);
  launchRig(root, {}, {6, 0, 0});  // off a 2.5 m drop at speed
  Rigidbody* wheel = GameObject::Find("rear wheel")->GetComponent<Rigidbody>();
  for (int i = 0; i < 120 && (i < 10 || wheel->velocity().y < -0.5f); ++i) frames(1);  // until it lands
  Recovery r = follow(riding, 2.0f);
  std::printf(
      "figure: %s off a 2.5 m drop: head at %.2f m riding, %.2f m at the lowest, back within 0.1 m after "
      "%.2f s\n",
      bikeName(GetParam()).c_str(), riding, r.lowest, r.lastOff);
  EXPECT_FALSE(Motorcycle_Controller::crash) << "nothing reached the rider's body";
  EXPECT_LT(r.lastOff, 1.0f) << "the head is back at its riding height within 1 s of the landing";
}

TEST_P(RiderSeat, ComesBackUpAfterTheLoop) {
  const float riding = ridingHeight();
  fresh();
  selectedBikeData::selectedbike = bikeName(GetParam());
  loadLevel("TraxLevel-1");
  closeHelp();
  frames(2);
  GameObject* root = GameObject::Find(bikeName(GetParam()));
  ASSERT_NE(root, nullptr);
  // On the run-up to the loop (its centre at x = 144, 3.5 m round) at a fast bike's speed, throttle held.
  launchRig(root, {118, 0, 0}, {18, 0, 0});
  state().input.keyDown("Up");
  Transform* frame = GameObject::Find("body")->transform();
  float top = 0;
  for (int i = 0; i < 600 && frame->position().x < 149; ++i) {
    frames(1);
    top = std::max(top, frame->position().y);
  }
  ASSERT_GT(top, 5.5f) << "rode round the loop";
  ASSERT_GT(frame->position().x, 149) << "and out of it";
  state().input.keyUp("Up");
  state().input.keyDown("Down");  // stop short of the finish line
  Recovery r = follow(riding, 1.5f);
  std::printf(
      "figure: %s out of the loop: head at %.2f m riding, %.2f m at the lowest, back within 0.1 m after "
      "%.2f s\n",
      bikeName(GetParam()).c_str(), riding, r.lowest, r.lastOff);
  EXPECT_FALSE(Motorcycle_Controller::crash) << "nothing reached the rider's body";
  EXPECT_LT(r.lastOff, 1.0f) << "the head is back at its riding height within 1 s of the loop's end";
}

INSTANTIATE_TEST_SUITE_P(Bikes, RiderSeat, ::testing::Range(1, 9),
                         [](const ::testing::TestParamInfo<int>& i) { return bikeName(i.param); });

}  // namespace
}  // namespace ridetest
