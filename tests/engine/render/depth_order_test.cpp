// Which box may stand in front of which on a sight line: the rule that keeps a mesh
// out of the depth pre-pass when it can hide nothing shaded before it.

#include "render/depth_order.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

Bounds box(Vector3 lo, Vector3 hi) {
  return {{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f},
          {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f}};
}

TEST(DepthOrderTest, ABoxHidesAnotherOnlyWhereNoPlaneSquareToAnAxisPartsThemFromTheEye) {
  // The level's shapes: the eye ahead of the track looking along +z at a backdrop and ground.
  const Viewer eye{{0, 3, -4}, {0, 0, 1}, false};
  const Bounds sky = box({-60, -12, 70}, {60, 228, 70});            // a quad standing far behind
  const Bounds grass = box({-300, -5, 2}, {300, -1, 58});           // the strip the sky stands behind
  const Bounds pastSky = box({-300, -5.2f, 58}, {300, -1.2f, 80});  // ground running on behind the sky
  const Bounds slab = box({-100, -2, -100}, {100, -1, 100});        // ground holding the eye's x and z
  const Bounds onSlab = box({-5, -1, 5}, {5, 0, 15});               // a block lying on it
  const Bounds beside = box({20, 0, -5}, {30, 10, 5});              // a block to the side, at the eye's depth
  struct Case {
    const char* what;
    Bounds front, back;
    Viewer viewer;
    bool hides;
  };
  const Case cases[] = {
      {"the sky cannot hide the grass in front of it", sky, grass, eye, false},
      {"the grass can hide the foot of the sky", grass, sky, eye, true},
      {"ground running on behind the sky: the sky hides it", sky, pastSky, eye, true},
      {"a block lying on ground hides part of it", onSlab, slab, eye, true},
      {"the ground a block lies on cannot hide it from above", slab, onSlab, eye, false},
      {"but can from below", slab, onSlab, Viewer{{0, -10, 0}, {0, 0, 1}, false}, true},
      {"boxes that only touch part at the plane between them", pastSky, grass, eye, false},
      {"a block beside the view cannot hide one the eye sees past it", beside, onSlab, eye, false},
      {"the eye past the plane: the far block now stands in front", beside, onSlab,
       Viewer{{40, 5, 0}, {-1, 0, 0}, false}, true},
      {"orthographic, sight lines running +z: the one behind hides nothing", sky, grass,
       Viewer{{0, 0, 0}, {0, 0, 1}, true}, false},
      {"orthographic, sight lines running -z: it stands in front", sky, grass,
       Viewer{{0, 0, 0}, {0, 0, -1}, true}, true},
      {"orthographic, sight lines along the parting plane: neither hides", sky, grass,
       Viewer{{0, 0, 0}, {1, 0, 0}, true}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(mayHide(c.front, c.back, c.viewer), c.hides) << c.what;
}

}  // namespace
