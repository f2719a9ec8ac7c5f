// Contacts, triggers, layers and ray casts.

#include "physics_fixture.h"

namespace engine::test {
namespace {

class ContactsTest : public PhysicsFixture {};

// A wheel body whose collider sits on a child object, as in a bike rig.
GameObject* wheelRig(Vector3 pos) {
  GameObject* wheel = GameObject::Create("rear wheel");
  wheel->transform()->setPosition(pos);
  GameObject* shape = GameObject::Create("tyre");
  shape->transform()->SetParent(wheel->transform(), false);
  shape->AddComponent<SphereCollider>()->radius = 0.5f;
  wheel->AddComponent<Rigidbody>();
  return wheel;
}

TEST_F(ContactsTest, ContactEnterFiresOncePerPairAndReportsTheBodyObject) {
  GameObject* ground = box("ground", {0, -0.5f, 0}, {10, 1, 10});
  EventLog* groundLog = logOn(ground);
  GameObject* wheel = wheelRig({0, 1.5f, 0});
  EventLog* wheelLog = logOn(wheel);
  EventLog* tyreLog = logOn(wheel->transform()->GetChild(0)->gameObject());
  step(150);  // falls, bounces a little, rests
  ASSERT_EQ(groundLog->count("enter"), 1);
  EXPECT_EQ(groundLog->count("exit"), 0);
  EXPECT_EQ(groundLog->entries[0].other, "rear wheel");  // the body's object, not the collider's
  EXPECT_EQ(groundLog->entries[0].otherCollider, "tyre");
  EXPECT_NEAR(groundLog->entries[0].normal.y, -1, 1e-3f);  // from the wheel towards the ground
  // Both the collider's object and the body's object hear it, each seeing the other.
  ASSERT_EQ(wheelLog->count("enter"), 1);
  EXPECT_EQ(wheelLog->entries[0].other, "ground");
  EXPECT_NEAR(wheelLog->entries[0].normal.y, 1, 1e-3f);
  EXPECT_EQ(tyreLog->count("enter"), 1);
  // Lifting it off ends the contact once.
  wheel->transform()->setPosition({0, 5, 0});
  step(2);
  EXPECT_EQ(groundLog->count("exit"), 1);
  EXPECT_EQ(wheelLog->count("exit"), 1);
}

TEST_F(ContactsTest, TriggerEnterAndExitComeFromRealOverlapNotBoundingBoxes) {
  GameObject* gate = box("gate", {0, -0.5f, 0}, {2, 1, 2});
  gate->GetComponent<BoxCollider>()->isTrigger = true;
  EventLog* gateLog = logOn(gate);
  GameObject* wheel = wheelRig({0, 1, 0});
  auto* rb = wheel->GetComponent<Rigidbody>();
  rb->useGravity = false;
  rb->setVelocity({0, -1, 0});  // 0.02 m per step; the surfaces meet after 25 steps
  EventLog* wheelLog = logOn(wheel);
  step(200);
  ASSERT_EQ(gateLog->count("trigger-enter"), 1);
  EXPECT_EQ(gateLog->entries[0].other, "tyre");  // the entering collider's own object
  int enterStep = gateLog->entries[0].step;
  EXPECT_GE(enterStep, 25);
  EXPECT_LE(enterStep, 27);
  ASSERT_EQ(wheelLog->count("trigger-enter"), 1);
  EXPECT_EQ(wheelLog->entries[0].other, "gate");
  // It passes through (a trigger pushes nothing) and leaves once: 1 m of gate + 1 m of wheel later.
  ASSERT_EQ(gateLog->count("trigger-exit"), 1);
  int exitStep = gateLog->entries[1].step;
  EXPECT_GE(exitStep, 125);
  EXPECT_LE(exitStep, 127);
  EXPECT_LT(wheel->transform()->position().y, -2.5f);
}

TEST_F(ContactsTest, ComponentDestroyedByAnEarlierCallbackGetsNoFurtherCalls) {
  GameObject* ground = box("ground", {0, -0.5f, 0}, {10, 1, 10});
  EventLog* first = logOn(ground);
  EventLog* second = logOn(ground);
  first->onEnter = [second] { Destroy(second); };
  ball("ball", {0, 1, 0}, 0.5f);
  step(60);
  EXPECT_EQ(first->count("enter"), 1);
  EXPECT_EQ(second->count("enter"), 0);
}

TEST_F(ContactsTest, IgnoringALayerPairActsAtOnceEvenOnARestingPair) {
  const int bike = LayerMask::NameToLayer("Motorcycle"), rider = LayerMask::NameToLayer("Ragdoll");
  ASSERT_EQ(bike, 8);
  ASSERT_EQ(rider, 9);
  GameObject* ground = box("ground", {0, -0.5f, 0}, {10, 1, 10}, 0, bike);
  EventLog* log = logOn(ground);
  GameObject* body = box("hips", {0, 0.5f, 0}, {1, 1, 1}, 1, rider);
  step(300);  // resting, asleep by now
  ASSERT_EQ(log->count("enter"), 1);
  EXPECT_TRUE(body->GetComponent<Rigidbody>()->IsSleeping());
  float restY = body->transform()->position().y;
  EXPECT_NEAR(restY, 0.5f, 0.02f);

  Physics::IgnoreLayerCollision(bike, rider);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(rider, bike));
  step();
  EXPECT_EQ(log->count("exit"), 1);
  step(5);
  EXPECT_LT(body->transform()->position().y, restY - 0.02f);  // sinks through at once

  Physics::IgnoreLayerCollision(bike, rider, false);  // still overlapping the ground: pushed back out
  step(60);
  EXPECT_EQ(log->count("enter"), 2);
  EXPECT_NEAR(body->transform()->position().y, 0.5f, 0.05f);
  // Other layers are untouched by the switch.
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(0, rider));
}

TEST_F(ContactsTest, LayerChangedOnAnObjectAppliesAtTheNextStep) {
  Physics::IgnoreLayerCollision(0, 9);
  box("ground", {0, -0.5f, 0}, {10, 1, 10});
  GameObject* body = box("hips", {0, 0.5f, 0}, {1, 1, 1}, 1, 9);
  step(5);
  EXPECT_LT(body->transform()->position().y, 0.45f);
  body->layer = 1;
  step(60);
  EXPECT_NEAR(body->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(ContactsTest, RaycastRespectsTheMaskAndIgnoreRaycast) {
  const int ignore = LayerMask::NameToLayer("Ignore Raycast");
  box("near", {2, 0, 0}, {1, 1, 1}, 0, ignore);
  box("middle", {4, 0, 0}, {1, 1, 1}, 0, 0);
  GameObject* far = box("far", {6, 0, 0}, {1, 1, 1}, 1, 8);
  far->GetComponent<Rigidbody>()->useGravity = false;
  struct Case {
    int mask;
    const char* expected;
    float distance;
  };
  const Case cases[] = {
      {Physics::DefaultRaycastLayers, "middle", 3.5f},
      {Physics::AllLayers, "near", 1.5f},
      {LayerMask::GetMask({"Motorcycle"}), "far", 5.5f},
      {LayerMask::GetMask({"Water"}), nullptr, 0},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool got = Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, Physics::Infinity, c.mask);
    ASSERT_EQ(got, c.expected != nullptr) << c.mask;
    if (!got) continue;
    EXPECT_EQ(hit.collider->gameObject()->name, c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.point.x, c.distance, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_EQ(hit.transform->gameObject()->name, c.expected);
  }
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 3.0f));  // "middle" is beyond reach
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 10.0f, LayerMask::GetMask({"Motorcycle"})));
  EXPECT_EQ(hit.rigidbody, far->GetComponent<Rigidbody>());
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));  // no direction, no hit
}

TEST_F(ContactsTest, RaycastFindsTheChildColliderOfACompoundAndRaysFromTheScreen) {
  GameObject* wheel = wheelRig({0, 0, 5});
  wheel->GetComponent<Rigidbody>()->useGravity = false;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject()->name, "tyre");
  EXPECT_EQ(hit.transform->gameObject()->name, "rear wheel");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_FALSE(Physics::RaycastFromScreen({10, 10}, hit));  // no camera yet
  Physics::setScreenRayProvider([](Vector2 p, Ray& ray) {
    ray = {{p.x, p.y, 0}, {0, 0, 1}};
    return true;
  });
  EXPECT_TRUE(Physics::RaycastFromScreen({0, 0}, hit));
  EXPECT_FALSE(Physics::RaycastFromScreen({3, 0}, hit));
  Physics::setScreenRayProvider(nullptr);
}

TEST_F(ContactsTest, BoundsFollowShapeScaleAndRotation) {
  GameObject* go = GameObject::Create("s");
  go->transform()->setPosition({1, 2, 3});
  go->transform()->setLocalScale({2, 2, 2});
  auto* sphere = go->AddComponent<SphereCollider>();
  EXPECT_NEAR(sphere->bounds().extents.y, 1, 1e-5f);
  GameObject* b = GameObject::Create("b");
  b->transform()->setRotation(Quaternion::AngleAxis(90, Vector3::forward()));
  auto* bc = b->AddComponent<BoxCollider>();
  bc->size = {4, 1, 1};
  EXPECT_NEAR(bc->bounds().extents.y, 2, 1e-4f);
  EXPECT_NEAR(bc->bounds().extents.x, 0.5f, 1e-4f);
}

TEST_F(ContactsTest, MeshColliderCatchesABodyAndBadMeshDataIsReported) {
  GameObject* track = GameObject::Create("track");
  auto* mesh = track->AddComponent<MeshCollider>();
  mesh->mesh = "Plane";
  // A mesh set after OnEnable takes effect at the next step.
  GameObject* crate = box("crate", {0, 1, 0}, {1, 1, 1}, 1);
  step(80);
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);

  GameObject* bad = GameObject::Create("broken piece");
  bad->SetActive(false);
  auto* m = bad->AddComponent<MeshCollider>();
  m->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  m->triangles = {0, 1, 7};
  bad->SetActive(true);
  EXPECT_FALSE(m->inWorld());
  EXPECT_TRUE(Debug::Contains("\"broken piece\""));
  EXPECT_TRUE(Debug::Contains("\"triangles\"[2] = 7"));
}

// More touching pairs than Bullet's pools hold (256 manifolds): the rest are allocated one by one and
// every ball still comes to rest on the ground, each heard touching it.
TEST_F(ContactsTest, MoreContactsThanThePoolsHoldAllLand) {
  GameObject* ground = box("ground", {0, -0.5f, 0}, {200, 1, 200});
  EventLog* log = logOn(ground);
  std::vector<GameObject*> balls;
  for (int i = 0; i < 300; ++i)
    balls.push_back(ball("ball " + std::to_string(i),
                         {static_cast<float>(i % 20) * 2 - 19, 0.6f, static_cast<float>(i / 20) * 2 - 15},
                         0.5f));
  step(100);
  EXPECT_EQ(log->count("enter"), 300);
  for (GameObject* b : balls) EXPECT_NEAR(b->transform()->position().y, 0.5f, 0.02f) << b->name;
}

}  // namespace
}  // namespace engine::test
