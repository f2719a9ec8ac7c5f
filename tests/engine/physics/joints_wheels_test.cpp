// Joints, wheel colliders and step determinism.

#include <cstring>

#include "physics_fixture.h"

namespace engine::test {
namespace {

// The scene has no ground, so a rider whose hinge fails to hold keeps falling.
class JointsWheelsTest : public PhysicsFixture {
 protected:
  // A kinematic bike frame with a rider hanging from it by a hinge at the rider's top.
  HingeJoint* rider(GameObject*& riderObj) {
    GameObject* frame = box("frame", {0, 3, 0}, {2, 0.5f, 0.5f}, 1);
    frame->GetComponent<Rigidbody>()->isKinematic = true;
    riderObj = box("hips", {0, 2, 0}, {0.4f, 1, 0.4f}, 1);
    auto* hinge = riderObj->AddComponent<HingeJoint>();
    // In the rider's own space: 2 + 0.75 = 2.75 in the world, the frame's underside (3 - 0.25).
    // The rider's box ends at 2.5, so the two boxes hang 0.25 m apart.
    hinge->anchor = {0, 0.75f, 0};
    hinge->axis = {0, 0, 1};
    hinge->connectedBody = frame->GetComponent<Rigidbody>();
    return hinge;
  }
};

TEST_F(JointsWheelsTest, HingeDestroyedAtRunTimeFreesTheRider) {
  GameObject* hips = nullptr;
  HingeJoint* hinge = rider(hips);
  step(100);
  EXPECT_NEAR(hips->transform()->position().y, 2, 0.05f);
  EXPECT_TRUE(hinge->inWorld());
  Destroy(hinge);
  engine_->frame(0);  // destroys are carried out at the end of the frame
  step(50);
  // One second of free fall is about 4.9 m, from 2 to near -2.9, so -1 is passed only if the hinge
  // really let go.
  EXPECT_LT(hips->transform()->position().y, -1.0f);
}

TEST_F(JointsWheelsTest, HingeLimitsAndFixedJointHold) {
  GameObject* hips = nullptr;
  HingeJoint* hinge = rider(hips);
  hinge->useLimits = true;
  hinge->limitMin = -10;
  hinge->limitMax = 20;
  hinge->useMotor = true;
  hinge->motorForce = 1000;
  // At 90 degrees a second for 1.2 s the motor would turn the rider 108 degrees, so stopping near
  // 20 or -10 is the limit's work.
  for (float target : {90.0f, -90.0f}) {
    hinge->motorTargetVelocity = target;
    step(60);
    EXPECT_NEAR(hinge->angle(), target > 0 ? 20 : -10, 2) << target;
  }
  // The motor turns the rider at its target speed relative to the frame.
  hinge->useLimits = false;
  hinge->useMotor = true;
  hinge->motorTargetVelocity = 45;
  hinge->motorForce = 1000;
  // These 20 steps let the motor get up to speed from the lower limit, where the loop left the
  // rider. The next 10 last 0.2 s, and 45 * 0.2 = 9 degrees.
  step(20);
  float before = hinge->angle();
  step(10);
  EXPECT_NEAR(Mathf::DeltaAngle(before, hinge->angle()), 9, 1.5f);

  GameObject* a = box("a", {5, 5, 0}, {1, 1, 1}, 1);
  a->AddComponent<FixedJoint>();  // to the world
  // Without the joint the box would fall about 4.9 m in this second.
  step(50);
  EXPECT_NEAR(a->transform()->position().y, 5, 0.01f);
}

TEST_F(JointsWheelsTest, WheelCollidersCarryABodyAndReportRpmAndGroundContact) {
  box("ground", {0, -0.5f, 0}, {20, 1, 200});
  GameObject* car = box("car", {0, 1.0f, 0}, {1.6f, 0.4f, 3}, 400);
  std::vector<WheelCollider*> wheels;
  for (Vector3 p : {Vector3(-0.8f, -0.2f, 1.2f), Vector3(0.8f, -0.2f, 1.2f), Vector3(-0.8f, -0.2f, -1.2f),
                    Vector3(0.8f, -0.2f, -1.2f)}) {
    GameObject* w = GameObject::Create("wheel");
    w->transform()->SetParent(car->transform(), false);
    w->transform()->setLocalPosition(p);
    auto* wc = w->AddComponent<WheelCollider>();
    wc->radius = 0.35f;
    wc->suspensionDistance = 0.3f;
    wc->suspensionSpring = 20000;
    wc->suspensionDamper = 2000;
    wheels.push_back(wc);
  }
  step(150);
  float load = 0;
  for (auto* w : wheels) {
    EXPECT_TRUE(w->isGrounded());
    EXPECT_NEAR(w->rpm(), 0, 1);
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "ground");
    EXPECT_GT(hit.force, 0);
    load += hit.force;
  }
  // The wheel objects have no Rigidbody, so the car's 400 kg is the whole load: 3924 N, about 981
  // N a wheel.
  EXPECT_NEAR(load, 400 * 9.81f, 400 * 9.81f * 0.15f);  // the springs carry the weight
  float y = car->transform()->position().y;
  // Lying on the ground, the box would have its centre at 0.2, half its height.
  EXPECT_GT(y, 0.35f);  // held up by the suspension, not resting on the box
  EXPECT_NEAR(car->GetComponent<Rigidbody>()->velocity().y, 0, 0.1f);

  for (auto* w : wheels) w->motorTorque = 150;
  step(100);
  auto* rb = car->GetComponent<Rigidbody>();
  float speed = rb->velocity().z;
  // Without slip, four wheels at 150 / 0.35 push with about 1714 N and bring 400 kg to some 8.6
  // m/s in 2 s; the bound is far below that.
  EXPECT_GT(speed, 1);
  EXPECT_GT(car->transform()->position().z, 1);
  // A rolling wheel turns at speed / radius radians a second: 7 m/s gives 20 rad/s, about 191 rpm.
  float rollingRpm = speed / 0.35f * 60 / (2 * Mathf::PI);
  EXPECT_NEAR(wheels[0]->rpm(), rollingRpm, rollingRpm * 0.15f);

  car->transform()->setPosition({0, 20, 0});
  step();
  EXPECT_FALSE(wheels[0]->isGrounded());
}

// A 10-second scene: a pile of bodies, a hinge, a wheel body and a moving carrier.
std::vector<uint32_t> runScene() {
  EngineOptions o;
  o.registerTypes = [](TypeRegistry& r) {
    if (!r.find("Rigidbody")) registerPhysicsTypes(r);
  };
  Engine engine(o);
  if (!engine.system<PhysicsSystem>()) engine.addSystem(createPhysicsSystem());
  auto* phys = engine.system<PhysicsSystem>();
  GameObject* ground = GameObject::Create("ground");
  ground->transform()->setPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->size = {40, 1, 40};
  std::vector<GameObject*> bodies;
  for (int i = 0; i < 20; ++i) {
    char name[16];  // GCC 12 misreports -Wrestrict on "b" + std::to_string(i)
    std::snprintf(name, sizeof name, "b%d", i);
    GameObject* go = GameObject::Create(name);
    // i / 5 is whole-number division, giving four layers of five: i = 7 starts at (0, 1.7, 0.3).
    go->transform()->setPosition({(i % 5) * 0.6f - 1.2f, 0.6f + (i / 5) * 1.1f, (i % 3) * 0.3f});
    go->transform()->setRotation(Quaternion::Euler(i * 7.0f, i * 13.0f, i * 3.0f));
    if (i % 2)
      go->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    else
      go->AddComponent<SphereCollider>()->radius = 0.3f;
    go->AddComponent<Rigidbody>()->mass = 1 + i * 0.1f;
    bodies.push_back(go);
  }
  auto* hinge = bodies[1]->AddComponent<HingeJoint>();
  hinge->connectedBody = bodies[3]->GetComponent<Rigidbody>();
  GameObject* carrier = GameObject::Create("carrier");
  carrier->AddComponent<BoxCollider>()->size = {2, 0.2f, 2};
  GameObject* wheel = GameObject::Create("wheel");
  wheel->transform()->SetParent(bodies[7]->transform(), false);
  wheel->AddComponent<WheelCollider>()->motorTorque = 5;
  for (int i = 0; i < 500; ++i) {
    // Placed from the step number, not a clock, so both runs move it alike.
    carrier->transform()->setPosition({4 + std::sin(i * 0.05f), 0.1f, 0});
    if (i == 100) bodies[5]->GetComponent<Rigidbody>()->AddExplosionForce(50, {0, 0, 0}, 5);
    phys->fixedStep(0.02f);
    phys->afterFixedStep();
  }
  std::vector<uint32_t> bits;
  for (GameObject* go : bodies) {
    Vector3 p = go->transform()->position();
    Quaternion q = go->transform()->rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) {
      // Bits are compared because float equality takes 0 and -0 as the same and a NaN as unequal
      // to itself.
      uint32_t u;
      std::memcpy(&u, &f, 4);
      bits.push_back(u);
    }
  }
  return bits;
}

// Both runs share one process, so anything the first leaves behind that sways the second shows up
// as a difference.
TEST(PhysicsDeterminism, TwoRunsOfTheSameTenSecondSceneEndBitIdentical) {
  Debug::SetEcho(false);
  std::vector<uint32_t> first = runScene();
  std::vector<uint32_t> second = runScene();
  ASSERT_EQ(first.size(), second.size());
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace engine::test
