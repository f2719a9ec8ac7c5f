// The level generator's terrain fixture scene, "TerrainTest": its ground loads as one piece of "Ground",
// and the tunnel helper keeps the ceiling its clearance above the ground below it.

#include <gtest/gtest.h>

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "engine/physics.h"
#include "game/game_test_base.h"

using namespace engine;

namespace {

// The generator's fixture: a tunnel whose ceiling keeps its clearance over the ground below it.
class TerrainFixtureScene : public gametest::GameTestBase {
 protected:
  bool wantsPhysics() const override { return true; }
};

TEST_F(TerrainFixtureScene, TheTunnelHasItsClearanceOverTheGround) {
  loadNamed("TerrainTest");
  frames(2);
  GameObject* go = GameObject::Find("terrain");
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->tag, "Ground");
  ASSERT_NE(go->GetComponent<MeshCollider>(), nullptr);
  EXPECT_TRUE(go->GetComponent<MeshCollider>()->inWorld());
  EXPECT_NE(go->GetComponent<MeshRenderer>()->material.mainTexture, nullptr);
  for (float x : {74.0f, 80.0f, 86.0f}) {
    RaycastHit down, up;
    ASSERT_TRUE(Physics::Raycast({x, 1.5f, 0}, {0, -1, 0}, down)) << x;
    ASSERT_TRUE(Physics::Raycast({x, 1.5f, 0}, {0, 1, 0}, up)) << x;
    EXPECT_NEAR(up.point.y - down.point.y, 3.5f, 1e-3) << x;
  }
}

}  // namespace
