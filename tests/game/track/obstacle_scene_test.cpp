// The obstacle test scene: dropped wheels and bodies set off one of each piece,
// and after a few seconds every piece has done its work.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/resources.h"
#include "engine/screen_image.h"
#include "game/track/track_fixture.h"

namespace tracktest {
namespace {

// Runs the shipped scene file with real physics contacts instead of handing them to the pieces
// through touch(), so it also checks that the placed colliders meet.
TEST_F(TrackTest, ObstacleSceneSetsOffEveryPiece) {
  std::ifstream in(Resources::assetDir() / "scenes" / "ObstacleTest.json");
  // Stops here if the file cannot be opened; otherwise the scene would be loaded from empty text
  // and each check below would fail for the wrong reason.
  ASSERT_TRUE(in) << "assets/scenes/ObstacleTest.json";
  std::stringstream text;
  text << in.rdbuf();
  loadScene(text.str(), "ObstacleTest");
  advance(10);

  EXPECT_NE(obj("falling block")->GetComponent<Rigidbody>(), nullptr);
  EXPECT_LT(pos("falling block").y, -1.5f) << "fell to the ground";
  // The slash names a child under its parent.
  for (const char* brick : {"collapse group/brick 1", "collapse group/brick 2", "collapse group/brick 3"})
    EXPECT_LT(pos(brick).y, 0) << brick;
  EXPECT_NEAR(pos("angle platform").y, 4, 0.05f);
  EXPECT_NEAR(pos("circle piece").y, 1.5f, 0.05f);
  // A lower bound is enough for the carrier, the lift and the train; pieces with a fixed end point
  // are compared with a tolerance.
  EXPECT_GT(pos("carrier").x, 24);
  EXPECT_NEAR(pos("carrier front gate").y, 0.5f, 1e-3);
  EXPECT_NEAR(pos("carrier back gate").y, 1.5f, 1e-3);
  EXPECT_GT(pos("lift").y, 4);
  EXPECT_NEAR(pos("lift front gate").y, 4.5f, 1e-3);
  EXPECT_NEAR(pos("bouncer").y, 8, 1e-3);
  EXPECT_TRUE(logged("collision with Bouncer"));
  EXPECT_TRUE(pendulumTrigger::canMovePend);
  EXPECT_GT(Quaternion::Angle(obj("pendulum")->transform()->rotation(), Quaternion::identity()), 0.5f);
  EXPECT_TRUE(logged("can move now"));
  EXPECT_NEAR(pos("step slab").x, 51, 1e-3);
  EXPECT_NEAR(pos("fill block").y, 3, 1e-3);
  EXPECT_NEAR(pos("fill 2 block").x, 62, 1e-3);
  EXPECT_GT(pos("train").x, 70);
  EXPECT_GT(Quaternion::Angle(obj("revolving car")->transform()->rotation(), Quaternion::identity()), 1);
  // The pulse may be anywhere in its cycle, so only its range is checked: from the opening shrink
  // at −0.08 up to rest at 0.
  float pulse = obj("pulse")->transform()->localScale().x;
  EXPECT_TRUE(pulse <= 0 && pulse >= -0.08f) << pulse;
  EXPECT_NEAR(obj("pulse")->GetComponent<ScreenImage>()->color.a, 1, 1e-3);
}

}  // namespace
}  // namespace tracktest
