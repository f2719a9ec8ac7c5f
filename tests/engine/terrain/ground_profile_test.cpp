// Ground from a profile of points: bad data refused with the field and what is wrong, the collider's
// triangles closing the solid the profile describes, and the drawn mesh's normals pointing out of it.

#include "engine/ground_profile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/collider.h"
#include "engine/engine_fixture.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "engine/physics.h"
#include "engine/scene_manager.h"
#include "terrain/ground_geometry.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// A profile's fields, set on a component (components are not copied).
struct Fields {
  std::vector<Vector2> points, ceiling = {};
  float depth = 4, thickness = 2, ceilingThickness = 2;
  Vector2 uvScale{4, 4};
  void apply(GroundProfile& g) const {
    g.points = points;
    g.ceiling = ceiling;
    g.depth = depth;
    g.thickness = thickness;
    g.ceilingThickness = ceilingThickness;
    g.uvScale = uvScale;
  }
};

const float kNaN = std::nanf("");

TEST(GroundProfileData, BadProfilesAreRefusedNamingTheField) {
  struct Case {
    Fields f;
    std::string expected;
  };
  const Case cases[] = {
      {{{}}, "field \"points\" has 0 points; it needs at least 2"},
      {{{{0, 0}}}, "field \"points\" has 1 point; it needs at least 2"},
      {{{{0, 0}, {2, 1}, {2, 3}}}, "field \"points\"[2]: x = 2 is not right of the point before it (x = 2)"},
      {{{{0, 0}, {2, 1}, {1, 3}}}, "field \"points\"[2]: x = 1 is not right of the point before it"},
      {{{{0, 0}, {kNaN, 1}}}, "field \"points\"[1] is not finite"},
      {{{{0, INFINITY}, {1, 1}}}, "field \"points\"[0] is not finite"},
      {{{{0, 0}, {1, 0}}, {}, 4, 0}, "field \"thickness\" must be a positive number of metres, got 0"},
      {{{{0, 0}, {1, 0}}, {}, -2}, "field \"depth\" must be a positive number of metres, got -2"},
      {{{{0, 0}, {1, 0}}, {}, kNaN}, "field \"depth\" must be a positive number of metres, got nan"},
      {{{{0, 0}, {1, 0}}, {}, 4, 2, 2, {4, 0}},
       "field \"uvScale\" must be two positive numbers of metres, got [4, 0]"},
      {{{{0, 0}, {10, 0}}, {{2, 3}}}, "field \"ceiling\" has 1 point"},
      {{{{0, 0}, {10, 0}}, {{2, 3}, {4, kNaN}}}, "field \"ceiling\"[1] is not finite"},
      {{{{0, 0}, {10, 0}}, {{2, 3}, {4, 3}}, 4, 2, -1},
       "field \"ceilingThickness\" must be a positive number"},
      // A ceiling dipping into the ground, one point of it under the surface.
      {{{{0, 0}, {10, 0}}, {{2, 3}, {5, -0.5f}, {8, 3}}},
       "field \"ceiling\"[1] at x = 5, y = -0.5 is not above the ground there (y = 0)"},
      // A hill poking through a ceiling whose points all lie above the ground's points.
      {{{{0, 0}, {5, 4}, {10, 0}}, {{2, 3}, {8, 3}}},
       "field \"points\"[1] at x = 5, y = 4 is not below the ceiling there (y = 3)"},
      // Touching is crossing: the two solids would share a face.
      {{{{0, 0}, {10, 0}}, {{2, 3}, {4, 0}, {8, 3}}}, "field \"ceiling\"[1] at x = 4, y = 0 is not above"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    GroundProfile g;
    c.f.apply(g);
    EXPECT_THAT(g.validate(), HasSubstr(c.expected));
    std::vector<Vector3> v;
    std::vector<int> t;
    g.colliderGeometry(v, t);
    EXPECT_TRUE(v.empty() && t.empty()) << "nothing built from bad data";
    EXPECT_EQ(g.buildMesh(), nullptr);
  }
  // A ceiling reaching past the ground's ends, and a slope as steep as a wall, are fine.
  GroundProfile ok;
  Fields{{{0, 0}, {0.01f, 5}, {10, 5}}, {{-5, 8}, {20, 9}}}.apply(ok);
  EXPECT_EQ(ok.validate(), "");
}

// Signed volume enclosed by triangles facing out: the collider's wound so that cross(b − a, c − a) points
// out, the drawn mesh's the other way round.
double enclosedVolume(const std::vector<Vector3>& v, const std::vector<int>& t, bool drawn) {
  double vol = 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    vol += Vector3::Dot(a, drawn ? Vector3::Cross(c, b) : Vector3::Cross(b, c)) / 6.0;
  }
  return vol;
}

// The area between a line and a level y, straight between its points.
double areaAbove(const std::vector<Vector2>& line, float y) {
  double a = 0;
  for (size_t i = 0; i + 1 < line.size(); ++i)
    a += (line[i + 1].x - line[i].x) * ((line[i].y + line[i + 1].y) / 2.0 - y);
  return a;
}

const Fields kTunnel{{{0, 0}, {4, 0}, {8, 2.5f}, {12, 1}, {14, 1}, {20, -1}},
                     {{6, 5}, {10, 5.5f}, {16, 4}, {22, 4.5f}},
                     3,
                     1.5f,
                     1};

TEST(GroundProfileData, TheColliderClosesTheSolidsTheProfilesDescribe) {
  GroundProfile g;
  kTunnel.apply(g);
  std::vector<Vector3> v;
  std::vector<int> t;
  g.colliderGeometry(v, t);
  ASSERT_FALSE(t.empty());
  // Closed, wound outwards and of the right size: the enclosed volume is the ground's side area plus the
  // ceiling's, times the depth.
  const double ground = areaAbove(g.points, lowest(g.points) - g.thickness);
  const double ceiling = -areaAbove(g.ceiling, highest(g.ceiling) + g.ceilingThickness);
  EXPECT_NEAR(enclosedVolume(v, t, false), (ground + ceiling) * g.depth, 1e-3);
  for (const Vector3& p : v) EXPECT_NEAR(std::fabs(p.z), g.depth / 2, 1e-6);
}

TEST(GroundProfileData, TheMeshHasAnOutwardUnitNormalAtEveryVertex) {
  GroundProfile g;
  kTunnel.apply(g);
  const std::shared_ptr<Mesh> m = g.buildMesh();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->validate(), "");
  ASSERT_EQ(m->normals.size(), m->vertices.size());
  for (const Vector3& n : m->normals) EXPECT_NEAR(n.magnitude(), 1, 1e-5);
  // Every corner's normal leans the way its triangle faces: out of the solid.
  for (size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
    const int a = m->triangles[i], b = m->triangles[i + 1], c = m->triangles[i + 2];
    const Vector3 face =
        Vector3::Cross(m->vertices[c] - m->vertices[a], m->vertices[b] - m->vertices[a]).normalized();
    for (int k : {a, b, c}) EXPECT_GT(Vector3::Dot(face, m->normals[k]), 0.5f) << "triangle " << i / 3;
  }
  EXPECT_NEAR(enclosedVolume(m->vertices, m->triangles, true),
              (areaAbove(g.points, lowest(g.points) - g.thickness) -
               areaAbove(g.ceiling, highest(g.ceiling) + g.ceilingThickness)) *
                  g.depth,
              1e-3);
  // Up on the ground's surface, down under the ceiling; across a gentle joint both sides share one.
  int up = 0, down = 0;
  for (size_t i = 0; i < m->vertices.size(); ++i) {
    const Vector3 p = m->vertices[i], n = m->normals[i];
    // Leave out the sides, the ends and the flat faces.
    if (std::fabs(n.z) > 0.5f || std::fabs(n.x) > 0.999f) continue;
    if (std::fabs(p.y - (lowest(g.points) - g.thickness)) < 1e-5f ||
        std::fabs(p.y - (highest(g.ceiling) + g.ceilingThickness)) < 1e-5f)
      continue;
    (n.y > 0 ? up : down)++;
    if (n.y > 0)
      EXPECT_NEAR(p.y, profileHeight(g.points, p.x), 1e-5);
    else
      EXPECT_NEAR(p.y, profileHeight(g.ceiling, p.x), 1e-5);
  }
  EXPECT_GT(up, 0);
  EXPECT_GT(down, 0);
}

TEST(GroundProfileData, GentleJointsShareANormalAndSharpOnesKeepACrease) {
  GroundProfile g;
  Fields{{{0, 0}, {1, 0.1f}, {2, 0.3f}, {3, 3}}}.apply(g);  // 6°, 11°, then 70°
  const std::shared_ptr<Mesh> m = g.buildMesh();
  auto normalsAt = [&](float x) {
    std::vector<Vector3> out;
    for (size_t i = 0; i < m->vertices.size(); ++i)
      if (std::fabs(m->vertices[i].x - x) < 1e-5f && m->normals[i].y > 0.2f &&
          std::fabs(m->normals[i].z) < 0.5f &&
          std::fabs(m->vertices[i].y - profileHeight(g.points, x)) < 1e-5f)
        out.push_back(m->normals[i]);
    return out;
  };
  const auto gentle = normalsAt(1), sharp = normalsAt(2);
  ASSERT_EQ(gentle.size(), 4u);  // two segments meet there, front and back
  for (const Vector3& n : gentle) EXPECT_NEAR(Vector3::Dot(n, gentle[0]), 1, 1e-5);
  ASSERT_EQ(sharp.size(), 4u);
  float least = 1;
  for (const Vector3& n : sharp) least = std::min(least, Vector3::Dot(n, sharp[0]));
  EXPECT_LT(least, 0.9f) << "the 70° bend keeps a crease";
}

class GroundProfileScene : public enginetest::EngineFixture {};

TEST_F(GroundProfileScene, LoadsIntoOneColliderAndOneMeshOrIsRefusedByTheLoader) {
  loadScene(R"({"objects": [{"name": "ground", "tag": "Ground", "position": [10, 0, 0], "components": [
      {"type": "GroundProfile", "points": [[0, 0], [5, 1], [10, 0]], "depth": 4, "thickness": 2}]}]})");
  GameObject* go = GameObject::Find("ground");
  ASSERT_NE(go, nullptr);
  auto* col = go->GetComponent<MeshCollider>();
  auto* mr = go->GetComponent<MeshRenderer>();
  ASSERT_NE(col, nullptr);
  ASSERT_NE(mr, nullptr);
  EXPECT_TRUE(col->smoothEdges);
  EXPECT_NE(mr->sharedMesh, nullptr);
  frames(2);
  EXPECT_TRUE(col->inWorld()) << "headless runs build the collider";
  // The collider is the profile, placed by the object: a ray from above meets the surface at its height.
  for (float x : {10.5f, 12.5f, 15.0f, 17.0f, 19.5f}) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({x, 10, 0}, {0, -1, 0}, hit)) << x;
    EXPECT_NEAR(hit.point.y, profileHeight({{0, 0}, {5, 1}, {10, 0}}, x - 10), 1e-3) << x;
  }

  // Points moved in place (an editor's drag) reach the collider on the next rebuild.
  auto* g = go->GetComponent<GroundProfile>();
  g->points[1].y = 3;
  ASSERT_TRUE(g->rebuild());
  frames(1);
  RaycastHit top;
  ASSERT_TRUE(Physics::Raycast({15, 10, 0}, {0, -1, 0}, top));
  EXPECT_NEAR(top.point.y, 3, 1e-3);

  auto r = SceneManager::LoadSceneFromString(
      R"({"objects": [{"name": "hill", "components": [{"type": "GroundProfile", "points": [[0, 0], [3, 1], [2, 0]]}]}]})",
      "scenes/bad.json");
  ASSERT_FALSE(r.ok());
  EXPECT_THAT(r.error(), HasSubstr("scenes/bad.json"));
  EXPECT_THAT(r.error(), HasSubstr("object hill: GroundProfile"));
  EXPECT_THAT(r.error(), HasSubstr("field \"points\"[2]: x = 2 is not right of the point before it (x = 3)"));
}

}  // namespace
