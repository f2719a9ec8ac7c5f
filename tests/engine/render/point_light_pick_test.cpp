// Which of a scene's point lights a frame shades with: the nearest the eye, fading as they hand over.

#include "render/point_light_pick.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Each wanted entry is an index into lights and a weight, nearest first: lights at 30 and 5 give
// index 1, then 0. In the fading case the distances are 10, 1 and 12 with room for two, so light 2
// is left out; light 0, close to it at 10, drops to 0.5 while light 1 keeps full strength.
TEST(PointLightPick, TheNearestAreTakenAndEachFadesAsTheNextOneLeftOutComesAsNear) {
  struct Case {
    const char* what;
    std::vector<Vector3> lights;
    int most;
    std::vector<PickedLight> want;
  };
  // The eye stands at the origin.
  const Case cases[] = {
      {"no lights", {}, 4, {}},
      {"fewer than the shader takes: all, at full strength", {{30, 0, 0}, {-5, 0, 0}}, 4, {{1, 1}, {0, 1}}},
      {"more: the nearest, and the one left out well behind them",
       {{40, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 30}},
       2,
       {{1, 1}, {2, 1}}},
      {"the last one taken fades as the first left out comes as near",
       {{0, 0, 10}, {1, 0, 0}, {0, 0, 12}},
       2,
       {{1, 1}, {0, 0.5f}}},
      {"two as near as each other: the one taken is dark, so the swap does not show",
       {{5, 0, 0}, {0, 5, 0}},
       1,
       {{0, 0}}},
      {"a shader that takes none", {{1, 0, 0}}, 0, {}},
  };
  for (const Case& c : cases) {
    const std::vector<PickedLight> got = pickPointLights(c.lights, {0, 0, 0}, c.most);
    // Stops on a wrong count, because the loop below indexes both lists by the same i.
    ASSERT_EQ(got.size(), c.want.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].index, c.want[i].index) << c.what << ", light " << i;
      EXPECT_NEAR(got[i].weight, c.want[i].weight, 1e-5) << c.what << ", light " << i;
    }
  }
}

}  // namespace
