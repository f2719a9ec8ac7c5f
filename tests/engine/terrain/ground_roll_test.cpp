// A wheel rolling along ground made of many short segments feels no joint: its height keeps to the
// surface and its vertical speed to the slope's, step after step.

#include <cmath>

#include "engine/collider.h"
#include "engine/ground_profile.h"
#include "engine/physics/physics_fixture.h"
#include "terrain/ground_geometry.h"

namespace engine::test {
namespace {

// The bikes' wheel: radius, mass and the way it is held to the track's plane.
constexpr float kRadius = 0.34f, kWheelMass = 8;

class GroundRollTest : public PhysicsFixture {
 protected:
  GameObject* ground(std::vector<Vector2> points, bool smooth) {
    GameObject* go = GameObject::Create("ground");
    auto* g = go->AddComponent<GroundProfile>();
    g->points = std::move(points);
    EXPECT_TRUE(g->rebuild());
    go->GetComponent<MeshCollider>()->smoothEdges = smooth;
    return go;
  }
  GameObject* wheel(const std::string& name, Vector3 pos) {
    GameObject* w = ball(name, pos, kRadius, kWheelMass);
    auto* rb = w->GetComponent<Rigidbody>();
    rb->constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                      RigidbodyConstraints::FreezeRotationY;
    rb->maxAngularVelocity = 60;
    return w;
  }
};

// A line of `n` segments from x0 to x1 following y(x).
template <class F>
std::vector<Vector2> line(float x0, float x1, int n, F y) {
  std::vector<Vector2> out;
  for (int i = 0; i <= n; ++i) {
    const float x = x0 + (x1 - x0) * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({x, y(x)});
  }
  return out;
}

struct Ride {
  float worstVy = 0;    // largest gap between the wheel's vertical speed and the slope's (m/s)
  float worstGap = 0;   // largest gap between the wheel and the surface (m, + above)
  float worstSink = 0;  // deepest it went into the surface (m)
  float distance = 0;   // how far it rolled (m)
};

TEST_F(GroundRollTest, AWheelRollsOverTheJointsWithoutABump) {
  struct Case {
    const char* what;
    std::vector<Vector2> points;
    float speed;  // m/s along x at the start
  };
  const Case cases[] = {
      // The reference: one long face, no joint to cross.
      {"flat, one segment, 6 m/s", line(-5, 80, 1, [](float) { return 0.0f; }), 6},
      {"flat, 0.25 m segments, 6 m/s", line(-5, 80, 340, [](float) { return 0.0f; }), 6},
      {"flat, 0.25 m segments, 12 m/s", line(-5, 80, 340, [](float) { return 0.0f; }), 12},
      {"a gentle swell, 0.5 m segments, 8 m/s",
       line(-5, 80, 170, [](float x) { return 0.8f * std::sin(x / 6.0f); }), 8},
      {"a 15° descent, 0.3 m segments, 5 m/s", line(-5, 60, 216, [](float x) { return -0.268f * x; }), 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine_->frame(0);
    GameObject* g = ground(c.points, true);
    auto height = [&](float x) { return profileHeight(c.points, x); };
    auto slope = [&](float x) { return (height(x + 0.01f) - height(x - 0.01f)) / 0.02f; };
    const float y0 = height(0) + kRadius / std::cos(std::atan(slope(0)));
    GameObject* w = wheel("wheel", {0, y0, 0});
    auto* rb = w->GetComponent<Rigidbody>();
    rb->setVelocity({c.speed, c.speed * slope(0), 0});
    rb->setAngularVelocity({0, 0, -c.speed / kRadius});
    step(10);  // settle onto the surface
    Ride ride;
    const float startX = w->transform()->position().x;
    for (int i = 0; i < 200; ++i) {
      step();
      const Vector3 p = w->transform()->position();
      if (p.x > c.points.back().x - 2) break;
      const float s = slope(p.x);
      // The centre of a wheel resting on a slope stands r / cos θ above the surface below it.
      const float gap = p.y - height(p.x) - kRadius / std::cos(std::atan(s));
      ride.worstGap = std::max(ride.worstGap, gap);
      ride.worstSink = std::max(ride.worstSink, -gap);
      ride.worstVy = std::max(ride.worstVy, std::fabs(rb->velocity().y - rb->velocity().x * s));
      ride.distance = p.x - startX;
    }
    std::printf(
        "figure: %s: vertical speed off the slope's by %.3f m/s at most, %.1f mm above, %.1f mm into it\n",
        c.what, ride.worstVy, ride.worstGap * 1000, ride.worstSink * 1000);
    EXPECT_GT(ride.distance, c.speed * 2) << "it rolled on";
    // Bullet drops a resting sphere's contact for a step now and then on a single face too, which is one
    // step of free fall (g × 0.02 s ≈ 0.2 m/s); a joint that bumps throws it up by metres a second.
    EXPECT_LT(ride.worstVy, 0.25f) << "a joint kicked it up or down";
    EXPECT_LT(ride.worstGap, 0.01f) << "it left the ground";
    EXPECT_LT(ride.worstSink, 0.02f);
    Destroy(w);
    Destroy(g);
    engine_->frame(0);
  }
}

}  // namespace
}  // namespace engine::test
