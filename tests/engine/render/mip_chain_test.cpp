// A texture's smaller levels: each texel averages the texels it covers, an odd
// side's last texel takes in the row or column that would be left over, and a
// side of 1 stays 1.

#include "render/mip_chain.h"

#include <gtest/gtest.h>

namespace {

using engine::halveRgba;

struct Case {
  const char* what;
  int w, h;
  std::vector<int> grey;  // one value per source texel, row by row (alpha 255)
  int outW, outH;
  std::vector<int> expected;
};

TEST(MipChain, HalvesPicturesOfEveryShape) {
  const Case cases[] = {
      {"2 x 2 averages, rounding to nearest", 2, 2, {0, 1, 1, 1}, 1, 1, {1}},
      {"4 x 2 keeps its columns apart", 4, 2, {0, 0, 200, 200, 100, 100, 40, 40}, 2, 1, {50, 120}},
      {"4 x 4 keeps its rows apart",
       4,
       4,
       {0, 0, 8, 8, 0, 0, 8, 8, 4, 4, 0, 0, 4, 4, 0, 1},
       2,
       2,
       {0, 8, 4, 0}},
      {"an odd width folds its last column in", 3, 2, {0, 30, 90, 0, 30, 90}, 1, 1, {40}},
      {"3 x 3 becomes one texel of all nine", 3, 3, {9, 9, 9, 0, 0, 0, 0, 0, 0}, 1, 1, {3}},
      {"5 wide: the second texel takes three", 5, 1, {10, 20, 30, 40, 50}, 2, 1, {15, 40}},
      {"a column stays one texel wide", 1, 4, {0, 100, 200, 250}, 1, 2, {50, 225}},
      {"1 x 1 stays", 1, 1, {77}, 1, 1, {77}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> rgba;
    for (int v : c.grey) rgba.insert(rgba.end(), {uint8_t(v), uint8_t(v), uint8_t(v), 255});
    int w = 0, h = 0;
    std::vector<uint8_t> out = halveRgba(rgba.data(), c.w, c.h, &w, &h);
    ASSERT_EQ(w, c.outW) << c.what;
    ASSERT_EQ(h, c.outH) << c.what;
    ASSERT_EQ(out.size(), c.expected.size() * 4) << c.what;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(out[i * 4], c.expected[i]) << c.what << ", texel " << i;
      EXPECT_EQ(out[i * 4 + 3], 255) << c.what << ", alpha of texel " << i;
    }
  }
}

}  // namespace
