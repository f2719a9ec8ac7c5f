// Landings: a body dropped on the track comes to rest on its surface, not in it.

#include <cmath>
#include <cstdio>

#include "physics_fixture.h"

namespace engine::test {
namespace {

class LandingTest : public PhysicsFixture {
 protected:
  // A ground slab whose top is at y = 0, as long as a level's longest: contacts on a long slab were
  // missed at random steps and wheels sank into it.
  void ground() { box("ground", {450, -1, 0}, {1000, 2, 4}); }

  // A wheel: a sphere held to the x-y plane, as the bikes' wheels are until a crash.
  GameObject* wheel(const std::string& name, Vector3 pos, float radius, float mass) {
    GameObject* w = ball(name, pos, radius, mass);
    w->GetComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezePositionZ;
    return w;
  }

  // Two wheels hinged under a frame much heavier than they are: the load a bike's tyres carry.
  GameObject* cart(float y, float radius, float frameMass, GameObject*& rear, GameObject*& front) {
    GameObject* frame = box("frame", {0, y + 0.5f, 0}, {1.2f, 0.3f, 0.2f}, frameMass);
    frame->GetComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezePositionZ;
    rear = wheel("rear", {-0.65f, y, 0}, radius, 8);
    front = wheel("front", {0.65f, y, 0}, radius, 8);
    for (GameObject* w : {rear, front}) {
      auto* h = w->AddComponent<HingeJoint>();
      h->axis = {0, 0, 1};
      h->connectedBody = frame->GetComponent<Rigidbody>();
    }
    return frame;
  }
};

// How far a wheel of radius r at height y reaches below the ground's top.
float sunk(GameObject* w, float r) { return std::max(0.0f, r - w->transform()->position().y); }

TEST_F(LandingTest, ADroppedWheelSettlesOnTheSurface) {
  struct Case {
    const char* what;
    float drop, radius, frameMass, vx;  // m above the ground, m, kg (0: the wheel alone), m/s along the track
  };
  const Case cases[] = {
      {"a wheel alone from 1 m", 1, 0.34f, 0, 0},
      {"a wheel alone from 2 m at 6 m/s", 2, 0.34f, 0, 6},
      {"two wheels under a 60 kg frame from 1 m", 1, 0.34f, 60, 0},
      {"two wheels under a 60 kg frame from 2 m at 6 m/s", 2, 0.34f, 60, 6},
      {"two small wheels under a 90 kg frame from 2 m at 8 m/s", 2, 0.3f, 90, 8},
  };
  for (const Case& c : cases) {
    engine_->frame(0);
    ground();
    GameObject *rear = nullptr, *front = nullptr;
    if (c.frameMass > 0)
      cart(c.radius + c.drop, c.radius, c.frameMass, rear, front);
    else
      rear = wheel("rear", {0, c.radius + c.drop, 0}, c.radius, 8);
    for (const char* n : {"frame", "rear", "front"})
      if (GameObject* go = GameObject::Find(n)) go->GetComponent<Rigidbody>()->setVelocity({c.vx, 0, 0});
    step(100);  // 2 s: fallen, landed and settled
    float worst = 0;
    for (GameObject* w : {rear, front})
      if (w) worst = std::max(worst, sunk(w, c.radius));
    std::printf("figure: %s: %.1f mm into the ground after 2 s\n", c.what, worst * 1000);
    EXPECT_LT(worst, 0.01f) << c.what;
    // and it stays there, still
    float y0 = rear->transform()->position().y, moved = 0;
    for (int i = 0; i < 100; ++i) {
      step();
      moved = std::max(moved, std::fabs(rear->transform()->position().y - y0));
    }
    EXPECT_LT(moved, 0.001f) << c.what << " jitters at rest";
    for (const char* n : {"ground", "frame", "rear", "front"})
      if (GameObject* go = GameObject::Find(n)) Destroy(go);
    engine_->frame(0);
  }
}

}  // namespace
}  // namespace engine::test
