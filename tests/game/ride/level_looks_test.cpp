// The levels' looks and backdrops as the generator writes them: five looks with pictures of their own,
// and a sky that closes the world on every side the follow camera can look, lit by nothing so no face
// of it reads darker than the rest.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Reads one committed scene from assets/scenes. Parsing runs with exceptions off, so a missing or
// malformed file comes back as a discarded value, not a throw. The caller must therefore assert
// is_object() before indexing into the result.
json scene(const std::string& name) {
  std::ifstream in(fs::path(STUNTBIKE_TEST_DIR).parent_path() / "assets" / "scenes" / (name + ".json"));
  return json::parse(in, nullptr, false);
}

// The returned pointer refers into `o` and lives only as long as that json does. An object without
// components or without a MeshRenderer gives null.
const json* renderer(const json& o) {
  auto comps = o.find("components");
  if (comps == o.end()) return nullptr;
  for (const json& c : *comps)
    if (c.value("type", "") == "MeshRenderer") return &c;
  return nullptr;
}

// Searches the scene's top-level objects only and returns the first match. The scene must have an
// "objects" entry, because indexing a const json by an absent key is undefined.
const json* named(const json& s, const std::string& name) {
  for (const json& o : s["objects"])
    if (o.value("name", "") == name) return &o;
  return nullptr;
}

// A missing object, a missing renderer and a missing picture all give the empty string, so one
// empty() check in the caller covers all three.
std::string texture(const json& s, const std::string& name) {
  const json* o = named(s, name);
  const json* r = o ? renderer(*o) : nullptr;
  return r ? r->value("mainTexture", "") : "";
}

struct Box {
  double lo[3], hi[3];
};
// Treats the object as a unit cube scaled about its position; a mirrored (negative) scale is made
// positive. Position 10 with scale -4 spans 8 to 12. Rotation is ignored, so the sky test leaves
// out rotated ground and expects no rotation on sky pieces.
Box boxOf(const json& o) {
  Box b;
  for (int i = 0; i < 3; ++i) {
    double p = o["position"][i], s = o.value("scale", json{1, 1, 1})[i];
    b.lo[i] = p - std::abs(s) / 2, b.hi[i] = p + std::abs(s) / 2;
  }
  return b;
}

TEST(LevelLooks, FiveLooksEachWithSkyTrackAndGroundPicturesOfItsOwn) {
  std::map<std::string, std::set<std::string>> looks;  // sky picture -> the look's pictures
  for (int n = 1; n <= 15; ++n) {
    const std::string level = "TraxLevel-" + std::to_string(n);
    json s = scene(level);
    ASSERT_TRUE(s.is_object()) << level;
    const std::string sky = texture(s, "sky 0"), ground = texture(s, "grass");
    // Level 1 has no single "track" object to ask; its first straight stands for the track
    // picture.
    const std::string track = texture(s, n == 1 ? "start straight" : "track");
    ASSERT_FALSE(sky.empty() || ground.empty() || track.empty()) << level;
    EXPECT_EQ(texture(s, "pit floor"), ground) << level << ": the pit floor is the look's ground";
    // The set stays at two entries only while every level under this sky brings the same pair. A
    // different ground makes it three, and a ground equal to the track makes it one.
    looks[sky].insert({ground, track});
    EXPECT_EQ(looks[sky].size(), 2u) << level << ": another ground or track than its look's other levels";
  }
  EXPECT_EQ(looks.size(), 5u);
  // A picture occurs once within a look's set, so finding it here already means that another look
  // uses it too.
  std::map<std::string, std::string> owner;
  for (const auto& [sky, pictures] : looks)
    for (const std::string& p : pictures) {
      EXPECT_FALSE(owner.count(p)) << p << " is in the looks of " << owner[p] << " and " << sky;
      owner[p] = sky;
    }
}

TEST(LevelLooks, TheSkyClosesTheWorldOnEverySideUnlitAndWithinTheFarPlane) {
  std::vector<std::string> levels{"BenchLongLevel"};
  for (int n = 1; n <= 15; ++n) levels.push_back("TraxLevel-" + std::to_string(n));
  for (const std::string& level : levels) {
    SCOPED_TRACE(level);
    json s = scene(level);
    ASSERT_TRUE(s.is_object());
    // The bounds start inside out, so a scene with no unrotated ground fails the x0 < x1 assertion
    // below.
    double x0 = 1e9, x1 = -1e9;  // the track
    std::vector<Box> sky;
    for (const json& o : s["objects"]) {
      if (o.value("tag", "") == "Ground" && !o.contains("rotation")) {
        Box b = boxOf(o);
        x0 = std::min(x0, b.lo[0]), x1 = std::max(x1, b.hi[0]);
      }
      const json* r = renderer(o);
      // rfind with position 0 matches only at the start, which makes this a prefix test on the
      // picture's folder.
      if (r && r->value("mainTexture", "").rfind("backgrounds/", 0) == 0) {
        EXPECT_TRUE(r->value("unlit", false))
            << o["name"] << " is lit: facing away from the sun it reads dark";
        EXPECT_FALSE(o.contains("rotation")) << o["name"];
        sky.push_back(boxOf(o));
      }
    }
    ASSERT_LT(x0, x1);
    ASSERT_FALSE(sky.empty());
    double wx0 = 1e9, wx1 = -1e9, wz0 = 1e9, wz1 = -1e9;
    for (const Box& b : sky)
      wx0 = std::min(wx0, b.lo[0]), wx1 = std::max(wx1, b.hi[0]), wz0 = std::min(wz0, b.lo[2]),
      wz1 = std::max(wz1, b.hi[2]);
    EXPECT_LE(wx0, x0 - 100) << "the world runs on past the track's start";
    EXPECT_GE(wx1, x1 + 100) << "and past its end";
    EXPECT_LE(wz0, -60) << "it reaches behind the camera";
    // Each side of the world's box is covered without a gap, from under the ground to high over it.
    auto covered = [&](int axis, double at, int along, double from, double to) {
      // Keeps the boxes that touch the wall's plane within 0.6 and stand from y -2 or lower to 200
      // or higher, each reduced to its stretch along the wall.
      std::vector<std::pair<double, double>> spans;
      for (const Box& b : sky)
        if (b.lo[axis] <= at + 0.6 && b.hi[axis] >= at - 0.6 && b.lo[1] <= -2 && b.hi[1] >= 200)
          spans.push_back({b.lo[along], b.hi[along]});
      // Sorted by their low ends, the spans can be joined in one pass. From 0, spans 0–50 and
      // 40–90 carry the reach to 90; a next span starting at 95 leaves it there, so a wall that
      // must get to 100 fails.
      std::sort(spans.begin(), spans.end());
      double reach = from;
      for (auto [lo, hi] : spans)
        if (lo <= reach + 1e-6) reach = std::max(reach, hi);
      return reach >= to - 1e-6;
    };
    EXPECT_TRUE(covered(2, wz1, 0, wx0, wx1)) << "the back wall";
    EXPECT_TRUE(covered(2, wz0, 0, wx0, wx1)) << "the near side";
    EXPECT_TRUE(covered(0, wx0, 2, wz0, wz1)) << "the start's end";
    EXPECT_TRUE(covered(0, wx1, 2, wz0, wz1)) << "the far end";
    // From anywhere on the track the far plane takes in the farthest corner of the world.
    const json* cam = named(s, "Main Camera");
    ASSERT_TRUE(cam);
    const double far = (*cam)["components"][0].value("farClipPlane", 1000.0);
    // The farthest wall is always seen from the opposite end of the track. With track 0 to 300,
    // world -100 to 400 and back wall at z 200, the distance is hypot(400, 200), about 447.
    const double corner = std::max({std::hypot(wx1 - x0, wz1), std::hypot(x1 - wx0, wz1),
                                    std::hypot(wx1 - x0, wz0), std::hypot(x1 - wx0, wz0)});
    EXPECT_GE(far, corner);
  }
}

}  // namespace
