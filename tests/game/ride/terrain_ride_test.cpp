// The whole Playerbike1 under throttle on ground made from a profile of many short segments rides as it
// does on one long face: its rear wheel keeps to the surface across every joint, and nothing brakes it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/collider.h"
#include "engine/ground_profile.h"
#include "engine/rigidbody.h"
#include "ride_fixture.h"

namespace ridetest {
namespace {

struct Ride {
  float distance = 0;   // how far the rear wheel went (m)
  float worstVy = 0;    // its largest vertical speed (m/s)
  float worstGap = 0;   // its largest height off the ground (m)
  float worstSink = 0;  // the deepest it went in (m)
};

class TerrainRide : public RideTest {
 protected:
  // TraxLevel-2 with its own ground swapped for one flat profile at the same height, cut into `segments`
  // over 200 m, then 3 s of throttle.
  Ride ride(int segments) {
    for (const char* k : {"Up", "Down", "Left", "Right"}) state().input.keyUp(k);
    loadLevel("TraxLevel-2");  // no help screen: the bike answers at once
    for (GameObject* g : GameObject::FindGameObjectsWithTag("Ground"))
      for (Collider* c : g->GetComponents<Collider>()) c->setEnabled(false);
    GameObject* go = GameObject::Create("terrain");
    go->tag = "Ground";
    auto* ground = go->AddComponent<GroundProfile>();
    for (int i = 0; i <= segments; ++i)
      ground->points.push_back({-20 + 200.0f / static_cast<float>(segments) * static_cast<float>(i), 0});
    EXPECT_TRUE(ground->rebuild());
    advance(1.0);  // settled on the ground

    GameObject* wheel = GameObject::Find("rear wheel");
    Rigidbody* rear = wheel->GetComponent<Rigidbody>();
    const float radius = wheel->GetComponent<SphereCollider>()->radius;
    const float x0 = wheel->transform()->position().x;
    Ride r;
    state().input.keyDown("Up");
    for (int i = 0; i < 180; ++i) {
      frames(1);
      const Vector3 p = wheel->transform()->position();
      r.worstVy = std::max(r.worstVy, std::fabs(rear->velocity().y));
      r.worstGap = std::max(r.worstGap, p.y - radius);
      r.worstSink = std::max(r.worstSink, radius - p.y);
    }
    state().input.keyUp("Up");
    r.distance = wheel->transform()->position().x - x0;
    std::printf(
        "figure: Playerbike1, 3 s of throttle, %d segments of %.2f m: %.1f m ridden, rear wheel's vertical "
        "speed %.3f m/s at most, %.1f mm above, %.1f mm into the ground\n",
        segments, 200.0f / static_cast<float>(segments), r.distance, r.worstVy, r.worstGap * 1000,
        r.worstSink * 1000);
    return r;
  }
};

TEST_F(TerrainRide, ThePlayerBikeRidesAcrossTheJointsAsOnOneFace) {
  // The bike squats and pitches under throttle on any ground: one long face is the reference.
  const Ride face = ride(1);
  ASSERT_GT(face.distance, 10) << "it rode on";
  for (int segments : {800, 2000}) {  // 0.25 m and 0.1 m
    SCOPED_TRACE(segments);
    const Ride r = ride(segments);
    EXPECT_GT(r.distance, face.distance - 0.5f) << "a joint braked it";
    EXPECT_LT(r.worstVy, face.worstVy + 0.1f) << "a joint kicked the wheel";
    EXPECT_LT(r.worstGap, 0.01f) << "the wheel left the ground";
    EXPECT_LT(r.worstSink, 0.025f);
  }
}

}  // namespace
}  // namespace ridetest
