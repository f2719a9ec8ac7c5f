// The shadow planner without a GL context: which meshes cast into the map, which
// part of each, and where receivers read it, on the shapes a side-view level is
// made of (ground lying under ground, blocks over ground, rounded parts).

#include "render/shadow_plan.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace engine;

// The level's sun: down and along the track (+x), 60° above the horizon.
const Vector3 kLight = Vector3{0.5f, -0.866f, 0}.normalized();
constexpr float kMargin = 0.05f;

// An opaque box standing square: casts, receives, hides what lies inside it.
ShadowMesh slab(Vector3 lo, Vector3 hi) {
  ShadowMesh m;
  m.bounds.centre = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
  m.bounds.extents = {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f};
  m.caster = m.receiver = m.flat = m.square = m.solid = true;
  return m;
}
float lo(const Bounds& b, int k) { return (&b.centre.x)[k] - (&b.extents.x)[k]; }
float hi(const Bounds& b, int k) { return (&b.centre.x)[k] + (&b.extents.x)[k]; }

TEST(ShadowPlanTest, CastersAndReceiversOfTheShapesALevelIsMadeOf) {
  // A deck 3 m tall whose right end stands over a lower ground; the lower ground's top (y = -3) runs through
  // the deck, so only the 1.15 m beyond the deck's end (2 m of drop at 60°) can show its shadow.
  const ShadowMesh deck = slab({-10, -4, 0}, {0, -1, 10}), lower = slab({-15, -5, 0}, {15, -3, 10});
  ShadowMesh eyeInDeck = deck;
  eyeInDeck.solid = false;
  const ShadowMesh block = slab({-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}),
                   ground = slab({-10, -2, -5}, {10, -1, 5});
  ShadowMesh ball = slab({-1, -3, -1}, {1, -1, 1});
  ball.flat = ball.square = ball.solid = false;
  const ShadowMesh upLight = slab({-30, -2, -5}, {-10, -1, 5});
  // Beside the ground's far end, less than the margin away, and casting nothing (its fringe would cover
  // the gap again).
  ShadowMesh wall = slab({10 + kMargin / 2, -2, -5}, {20, 0, 5});
  wall.caster = false;

  struct Case {
    const char* what;
    std::vector<ShadowMesh> meshes;
    std::function<void(const std::vector<ShadowRole>&)> check;
    std::vector<Frustum> views = {};  // none: seen from everywhere
  };
  // A camera at (0, 0, -10) looking along +z, 60° high, 16:9, as far as 100 m.
  const std::vector<Frustum> camera = {Frustum::fromMatrix(Mat4::perspective(60, 16.0f / 9.0f, 0.3f, 100) *
                                                           Mat4::view({0, 0, -10}, Quaternion::identity()))};
  const ShadowMesh blockAway = slab({199.5f, 0, -0.5f}, {200.5f, 1, 0.5f}),
                   groundAway = slab({190, -2, -5}, {210, -1, 5});
  const Case cases[] = {
      {"ground under ground: the deck casts only its end, the lower ground reads only the gap",
       {deck, lower},
       [](const std::vector<ShadowRole>& r) {
         ASSERT_TRUE(r[0].cast);
         EXPECT_GT(lo(r[0].castPart, 0), -1.4f) << "the deck's part starts near its end";
         EXPECT_LE(hi(r[0].castPart, 0), kMargin + 0.001f);
         EXPECT_FALSE(r[1].cast) << "the lower ground's shadow falls on nothing seen";
         ASSERT_TRUE(r[1].banded);
         EXPECT_GE(lo(r[1].band, 0), -kMargin - 0.001f) << "nothing under the deck reads the map";
         EXPECT_GE(hi(r[1].band, 0), 1.15f) << "the whole shadow beyond the deck's end does";
         EXPECT_LE(hi(r[1].band, 0), 1.15f + 2 * kMargin);
       }},
      {"a deck holding an eye hides nothing: the lower ground reads the map under it too",
       {eyeInDeck, lower},
       [](const std::vector<ShadowRole>& r) {
         ASSERT_TRUE(r[1].banded);
         EXPECT_LE(lo(r[1].band, 0), -9.9f);
         EXPECT_LE(lo(r[0].castPart, 0), -9.9f) << "so the whole deck casts";
       }},
      {"a block over ground casts whole; the ground reads the map around its shadow only",
       {block, ground},
       [&block](const std::vector<ShadowRole>& r) {
         ASSERT_TRUE(r[0].cast);
         for (int k = 0; k < 3; ++k) {
           EXPECT_LE(lo(r[0].castPart, k), lo(block.bounds, k) + 0.001f) << "axis " << k;
           EXPECT_GE(hi(r[0].castPart, k), hi(block.bounds, k) - 0.001f) << "axis " << k;
         }
         EXPECT_FALSE(r[1].cast);
         ASSERT_TRUE(r[1].banded);
         EXPECT_NEAR(lo(r[1].band, 0), -0.5f + 0.577f, 0.2f) << "from under the block's top left edge";
         EXPECT_NEAR(hi(r[1].band, 0), 0.5f + 2 * 0.577f, 0.2f) << "to where its top right edge throws";
         EXPECT_LT(hi(r[1].band, 2) - lo(r[1].band, 2), 1.2f) << "no wider than the block";
       }},
      {"a rounded receiver reads the map whole",
       {block, ball},
       [](const std::vector<ShadowRole>& r) {
         EXPECT_TRUE(r[0].cast);
         EXPECT_TRUE(r[1].shadowed);
         EXPECT_FALSE(r[1].banded);
       }},
      {"the same block and ground, seen: cast and read",
       {block, ground},
       [](const std::vector<ShadowRole>& r) {
         EXPECT_TRUE(r[0].cast);
         EXPECT_TRUE(r[1].banded);
       },
       camera},
      {"a block over ground 200 m off to the side, seen by no camera: nothing",
       {blockAway, groundAway},
       [](const std::vector<ShadowRole>& r) {
         EXPECT_FALSE(r[0].cast);
         EXPECT_FALSE(r[1].shadowed);
       },
       camera},
      {"a taller solid ending just short of the ground buries the shadow's fringe past the ground's edge",
       {slab({9, 0, -0.5f}, {9.8f, 1, 0.5f}), ground, wall},
       [](const std::vector<ShadowRole>& r) {
         ASSERT_TRUE(r[1].banded);
         EXPECT_GT(hi(r[1].band, 0), 9.99f) << "the block's shadow reaches the ground's edge";
         EXPECT_LE(hi(r[1].band, 0), 10 + kMargin / 2 + 1e-4f) << "and no further than the solid beside it";
       }},
      {"a shadow falling on nothing: no caster, no lookup",
       {block, upLight},
       [](const std::vector<ShadowRole>& r) {
         EXPECT_FALSE(r[0].cast);
         EXPECT_FALSE(r[1].cast);
         EXPECT_FALSE(r[1].shadowed);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ShadowRole> roles;
    planShadows(c.meshes, kLight, kMargin, c.views, roles);
    ASSERT_EQ(roles.size(), c.meshes.size());
    c.check(roles);
  }
}

TEST(ShadowPlanTest, CutsAcrossTheAxisWhereThePartIsTheSmallestShare) {
  const Bounds whole{{5, 5, 5}, {5, 5, 5}};  // 0..10 on each axis
  struct Case {
    const char* what;
    Bounds part;
    bool cut;
    int axis;
    float lo, hi;
  };
  const Case cases[] = {
      {"a strip across x", {{2.5f, 5, 5}, {0.5f, 5, 5}}, true, 0, 2, 3},
      {"thinner on z than on x", {{2.5f, 5, 9}, {0.5f, 5, 0.25f}}, true, 2, 8.75f, 9.25f},
      {"reaching past the whole: cut to it", {{9, 5, 5}, {2, 20, 20}}, true, 0, 7, 10},
      {"most of it on every axis: drawn whole", {{5, 5, 5}, {4, 4, 4}}, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<AxisCut> got = cutAcross(whole, c.part, 0.6f);
    ASSERT_EQ(got.has_value(), c.cut);
    if (!got) continue;
    EXPECT_EQ(got->axis, c.axis);
    EXPECT_FLOAT_EQ(got->lo, c.lo);
    EXPECT_FLOAT_EQ(got->hi, c.hi);
  }
}

}  // namespace
