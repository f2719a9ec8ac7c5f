// Rigid bodies: force modes, explosions, constraints, angular speed, transform sync, faults.

#include <cmath>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace engine::test {
namespace {

class RigidbodyTest : public PhysicsFixture {
 protected:
  // A unit box with a body whose gravity and angular drag are off, so the velocity a test reads
  // comes from what that test applied. The body is set up before any step runs.
  Rigidbody* floating(const std::string& name, Vector3 pos, float mass) {
    GameObject* go = box(name, pos, {1, 1, 1}, mass);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->useGravity = false;
    rb->angularDrag = 0;
    return rb;
  }
};

// Expected speeds for the vector 10 on mass 2: Force gives 10 / 2 * 0.02 = 0.1, Acceleration
// leaves the mass out and gives 10 * 0.02 = 0.2, Impulse gives 10 / 2 = 5, VelocityChange gives 10
// as it stands.
TEST_F(RigidbodyTest, ForceModesGiveTheirVelocityChanges) {
  struct Case {
    ForceMode mode;
    float atOnce, afterOneStep, afterTwoSteps;
  };
  // mass 2, vector (10, 0, 0), step 0.02 s
  const Case cases[] = {
      {ForceMode::Force, 0, 0.1f, 0.1f},
      {ForceMode::Acceleration, 0, 0.2f, 0.2f},
      {ForceMode::Impulse, 5, 5, 5},
      {ForceMode::VelocityChange, 10, 10, 10},
  };
  for (const Case& c : cases) {
    Rigidbody* rb = floating("b", {0, 0, 0}, 2);
    rb->AddForce({10, 0, 0}, c.mode);
    // Read before any step: impulses and velocity changes must already show here, while forces and
    // accelerations wait for the step and still read 0.
    EXPECT_NEAR(rb->velocity().x, c.atOnce, 1e-5f) << static_cast<int>(c.mode);
    step();
    EXPECT_NEAR(rb->velocity().x, c.afterOneStep, 1e-5f) << static_cast<int>(c.mode);
    step();  // a force acts for one step only
    EXPECT_NEAR(rb->velocity().x, c.afterTwoSteps, 1e-5f) << static_cast<int>(c.mode);
    Destroy(rb->gameObject());
    // The frame lets the Destroy take effect before the next case puts its box at the same place;
    // two overlapping boxes would push each other apart and spoil the speeds.
    engine_->frame(0);
  }
}

TEST_F(RigidbodyTest, RelativeForceUsesTheBodyAxes) {
  Rigidbody* rb = floating("b", {0, 0, 0}, 1);
  rb->transform()->setRotation(Quaternion::AngleAxis(90, Vector3::up()));  // local +z is world +x
  // No step runs between the rotation and the push, so the push has to use the transform's new
  // rotation. With the old one the 3 would come out in z.
  rb->AddRelativeForce({0, 0, 3}, ForceMode::VelocityChange);
  EXPECT_NEAR(rb->velocity().x, 3, 1e-4f);
  EXPECT_NEAR(rb->velocity().z, 0, 1e-4f);
}

// The strength is 100 * (1 - distance / 4), with the distance taken to the body's centre and not
// its nearest face: 1 m gives 75, 2 m gives 50, 3 m gives 25, and 5 m lies outside the radius.
TEST_F(RigidbodyTest, ExplosionPushesWithLinearFalloffAndNothingBeyondRadius) {
  struct Case {
    Vector3 pos;
    float upwards;
    Vector3 expected;  // velocity after an impulse of strength 100 on mass 1, radius 4
  };
  // Scales (2, 1) to unit length for the last case. Lowering the centre to (0, -1, 0) changes only
  // the direction of the push; its strength stays 50, from the 2 m to the unlowered centre.
  // Measured from the lowered one, √5 m away, it would be about 44.
  const float s = 1 / std::sqrt(5.0f);
  const Case cases[] = {
      {{1, 0, 0}, 0, {75, 0, 0}},
      {{0, 2, 0}, 0, {0, 50, 0}},
      {{-3, 0, 0}, 0, {-25, 0, 0}},
      {{5, 0, 0}, 0, {0, 0, 0}},
      {{2, 0, 0}, 1, Vector3(2 * s, s, 0) * 50},  // centre lowered by 1: the push tilts upwards
  };
  for (const Case& c : cases) {
    Rigidbody* rb = floating("b", c.pos, 1);
    rb->AddExplosionForce(100, {0, 0, 0}, 4, c.upwards, ForceMode::Impulse);
    Vector3 v = rb->velocity();
    EXPECT_NEAR(v.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(v.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(v.z, c.expected.z, 1e-3f);
    Destroy(rb->gameObject());
    engine_->frame(0);
  }
}

TEST_F(RigidbodyTest, MaximumAngularVelocityClampsEveryStep) {
  Rigidbody* rb = floating("b", {0, 0, 0}, 1);
  rb->setAngularVelocity({0, 0, 100});
  // The setter clamps at once: 100 reads back as the default limit of 7 without a step.
  EXPECT_NEAR(rb->angularVelocity().magnitude(), 7, 1e-4f);
  rb->AddTorque({0, 0, 500}, ForceMode::Impulse);
  step();
  EXPECT_LE(rb->angularVelocity().magnitude(), 7 + 1e-4f);
  // The new limit counts from the next step. The body turns at no more than 7 by now, so it takes
  // another large torque to carry it up to 50.
  rb->maxAngularVelocity = 50;
  rb->AddTorque({0, 0, 500}, ForceMode::Impulse);
  step();
  EXPECT_NEAR(rb->angularVelocity().magnitude(), 50, 1e-3f);
}

TEST_F(RigidbodyTest, BodyFrozenToTheXYPlaneStaysInIt) {
  using namespace RigidbodyConstraints;
  // A tilted slab that would push a free body sideways in z.
  GameObject* ramp = box("ramp", {0, -1, 0}, {6, 0.5f, 6});
  ramp->transform()->setRotation(Quaternion::Euler(25, 30, 10));
  GameObject* go = box("piece", {0.3f, 1.5f, 0.25f}, {0.5f, 0.5f, 0.5f}, 1);
  auto* rb = go->GetComponent<Rigidbody>();
  // Leaves x and y movement and rotation about z. The velocity and torque given next also have
  // parts along the frozen axes, which must have no effect.
  rb->constraints = FreezePositionZ | FreezeRotationX | FreezeRotationY;
  rb->setVelocity({1, 0, 3});
  rb->AddTorque({5, 5, 1}, ForceMode::Impulse);
  for (int i = 0; i < 200; ++i) {
    step();
    // Compared exactly, as 0.25 has an exact float value and a frozen coordinate may not drift at
    // all. ASSERT stops at the first step that breaks this.
    ASSERT_EQ(go->transform()->position().z, 0.25f) << "step " << i;
  }
  Quaternion q = go->transform()->rotation();
  // A turn about z alone has a quaternion with x and y at zero, so any tilt out of the plane shows
  // here.
  EXPECT_NEAR(q.x, 0, 1e-5f);
  EXPECT_NEAR(q.y, 0, 1e-5f);
  EXPECT_LT(go->transform()->position().y, 1.0f);  // it did fall and slide
}

TEST_F(RigidbodyTest, FreezingRotationStopsASpin) {
  Rigidbody* rb = floating("wheel", {0, 0, 0}, 1);
  rb->setAngularVelocity({0, 0, 5});
  step(5);
  // Frozen while the wheel is already turning: the next step must drop the 5 rad/s it has, not
  // just refuse new torque.
  rb->constraints |= RigidbodyConstraints::FreezeRotationZ;
  step();
  EXPECT_EQ(rb->angularVelocity().z, 0);
  // Taken after the step that stopped the spin, so the ten steps that follow must add no turn at
  // all.
  Quaternion before = rb->transform()->rotation();
  step(10);
  EXPECT_LT(Quaternion::Angle(rb->transform()->rotation(), before), 1e-3f);
  rb->constraints = RigidbodyConstraints::None;  // free again: forces turn it
  rb->AddTorque({0, 0, 1}, ForceMode::VelocityChange);
  step();
  EXPECT_GT(rb->angularVelocity().z, 0.5f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsAndChildBodiesMoveOnTheirOwn) {
  GameObject* root = GameObject::Create("rig");
  GameObject* part = box("frame", {0, 5, 0}, {1, 1, 1}, 1);
  part->transform()->SetParent(root->transform());
  // Half a second of free fall is about 1.2 m, which takes the part from 5 to below 4, while its
  // parent, which has no body, stays put.
  step(25);
  EXPECT_EQ(root->transform()->position(), Vector3(0, 0, 0));
  EXPECT_LT(part->transform()->position().y, 4.0f);
  part->transform()->setPosition({10, 20, 0});
  step();
  EXPECT_NEAR(part->transform()->position().x, 10, 1e-4f);
  // At the roughly 5 m/s gained so far, one step drops the part by only 0.1 m, so it must still be
  // close to the 20 it was placed at.
  EXPECT_GT(part->transform()->position().y, 19.5f);
  // Moving the container moves its parts with it.
  root->transform()->setPosition({0, 100, 0});
  step();
  EXPECT_GT(part->transform()->position().y, 115.0f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushes) {
  GameObject* pusher = box("pusher", {0, 0.5f, 0}, {1, 1, 1}, 1);
  auto* prb = pusher->GetComponent<Rigidbody>();
  prb->isKinematic = true;
  box("ground", {0, -0.5f, 0}, {40, 1, 4});
  GameObject* crate = box("crate", {1.2f, 0.5f, 0}, {1, 1, 1}, 1);
  step(10);
  // Moves 0.04 m a step, or 2 m/s. The pusher's face starts at x = 0.5 and the crate's at 0.7, so
  // they meet after about five steps. At the end the face is at 1.96 + 0.5 = 2.46, which puts the
  // crate's centre near 2.96.
  for (int i = 0; i < 50; ++i) {
    pusher->transform()->setPosition({0.04f * i, 0.5f, 0});
    step();
  }
  EXPECT_NEAR(pusher->transform()->position().x, 0.04f * 49, 1e-5f);
  EXPECT_GT(crate->transform()->position().x, 2.5f);
}

TEST_F(RigidbodyTest, StaticColliderMovedByItsTransformCarriesWhatRestsOnIt) {
  GameObject* carrier = box("carrier", {0, 0, 0}, {4, 0.5f, 4});
  GameObject* crate = box("crate", {0, 0.75f, 0}, {0.5f, 0.5f, 0.5f}, 1);
  // The crate starts 0.25 m above its resting height; 0.6 s is enough to land and settle before
  // the carrier moves.
  step(30);
  for (int i = 1; i <= 100; ++i) {
    // The carrier has no body, so its speed of 0.5 m/s has to come from the change in its
    // transform. Without that speed, friction would have nothing to pass on and the crate would
    // stay near x = 0.
    carrier->transform()->setPosition({0.01f * i, 0, 0});
    step();
  }
  EXPECT_NEAR(crate->transform()->position().x, 1.0f, 0.15f);
  // Resting height: the carrier's top at 0.25 plus half the crate, 0.25.
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, BodyAddedAtRunTimeTakesOverItsCollidersAndAcceptsForcesAtOnce) {
  GameObject* block = box("block", {0, 3, 0}, {1, 1, 1});
  GameObject* knob = GameObject::Create("knob");
  knob->transform()->SetParent(block->transform());
  knob->transform()->setLocalPosition({0, 1, 0});
  auto* sphere = knob->AddComponent<SphereCollider>();
  EXPECT_EQ(block->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  step();
  auto* rb = block->AddComponent<Rigidbody>();
  EXPECT_EQ(rb->mass, 1);
  EXPECT_TRUE(rb->useGravity);
  // Comes straight after AddComponent, with no step between: the new body must already take an
  // impulse, and the colliders of the block and its child must already belong to it.
  rb->AddForce({2, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().x, 2, 1e-5f);
  EXPECT_EQ(block->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
  EXPECT_EQ(sphere->attachedRigidbody(), rb);
  step(10);
  EXPECT_LT(block->transform()->position().y, 3.0f);
  // The child collider rides along as part of the compound.
  EXPECT_NEAR((knob->transform()->position() - block->transform()->position()).magnitude(), 1, 1e-4f);
  // Removing the body leaves static colliders behind.
  Destroy(rb);
  engine_->frame(0);
  EXPECT_EQ(sphere->attachedRigidbody(), nullptr);
  EXPECT_TRUE(sphere->inWorld());
}

TEST_F(RigidbodyTest, NonFiniteInputIsRefusedWithOneWarningNamingTheObject) {
  Rigidbody* rb = floating("bad apple", {0, 1, 0}, 1);
  const float nan = std::nanf("");
  rb->AddForce({nan, 0, 0});
  // Each refused call logs one line: this one, then three more make 4, and the bad position adds
  // the fifth.
  EXPECT_EQ(Debug::Lines().size(), 1u);
  EXPECT_TRUE(Debug::Contains("bad apple"));
  rb->AddTorque({0, INFINITY, 0});
  rb->setVelocity({0, nan, 0});
  rb->setAngularVelocity({nan, 0, 0});
  EXPECT_EQ(Debug::Lines().size(), 4u);
  // The transform takes the value without a warning; it is the step that finds it and keeps the
  // body where it was, at y = 1.
  rb->transform()->setPosition({nan, 0, 0});
  step();
  EXPECT_EQ(Debug::Lines().size(), 5u);
  EXPECT_TRUE(rb->transform()->position().isFinite());
  EXPECT_TRUE(rb->velocity().isFinite());
  EXPECT_NEAR(rb->transform()->position().y, 1, 1e-5f);
}

TEST_F(RigidbodyTest, NonPositiveMassIsAnErrorAndTheBodyStaysOut) {
  for (float mass : {0.0f, -2.0f}) {
    GameObject* go = GameObject::Create("heavy");
    // Inactive while the body is added, so the mass is in place before activation checks it. On an
    // active object the body would start with its default mass of 1.
    go->SetActive(false);
    auto* rb = go->AddComponent<Rigidbody>();
    rb->mass = mass;
    go->SetActive(true);
    EXPECT_FALSE(rb->inWorld());
    EXPECT_TRUE(Debug::Contains("\"heavy\""));
    EXPECT_TRUE(Debug::Contains("\"mass\" must be positive"));
    // Cleared so that the second mass cannot pass on the messages of the first.
    Debug::ClearLog();
  }
  Rigidbody* rb = floating("live", {0, 0, 0}, 3);
  step();
  // A plain field, so the bad value stays in it until the next step refuses it and writes 3 back.
  rb->mass = 0;  // at run time: refused, previous mass kept
  step();
  EXPECT_EQ(rb->mass, 3);
  EXPECT_TRUE(Debug::Contains("refused mass"));
}

// A body falls from rest under the gravity set: each 0.02 s step adds g × dt to its velocity, then moves
// it by the new velocity, so after n steps v = g n dt and the path is g dt² n (n + 1) / 2 — the
// continuous ½ g t² plus half a step's worth. With gravity off it coasts at the speed it had.
TEST_F(RigidbodyTest, ABodyFallsAlongTheGravitySet) {
  const Vector3 g{2, -4, 0};
  Physics::setGravity(g);
  GameObject* go = box("b", {0, 0, 0}, {1, 1, 1}, 1);
  Rigidbody* rb = go->GetComponent<Rigidbody>();
  const int n = 50;
  const float dt = 0.02f;
  step(n);
  const float path = dt * dt * n * (n + 1) / 2;
  EXPECT_NEAR(go->transform()->position().x, g.x * path, 1e-4f);
  EXPECT_NEAR(go->transform()->position().y, g.y * path, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, g.x * n * dt, 1e-4f);
  EXPECT_NEAR(rb->velocity().y, g.y * n * dt, 1e-4f);
  Physics::setGravity({0, 0, 0});
  const Vector3 at = go->transform()->position(), v = rb->velocity();
  step(10);
  EXPECT_NEAR(rb->velocity().y, v.y, 1e-5f);
  EXPECT_NEAR(go->transform()->position().y, at.y + v.y * 10 * dt, 1e-4f);
}

// The solver's iterations reach the world: a stack of eight boxes that stands straight with many of
// them sags more with fewer and topples with one; a count below one is refused and the last one holds.
TEST_F(RigidbodyTest, SolverIterationsDecideWhetherAStackStands) {
  // The top box's height after 2 s; built upright it would be at 7.5 m.
  auto stackTop = [&] {
    GameObject* ground = box("ground", {0, -0.5f, 0}, {20, 1, 20});
    std::vector<GameObject*> stack;
    for (int i = 0; i < 8; ++i) stack.push_back(box("s" + std::to_string(i), {0, 0.5f + i, 0}, {1, 1, 1}, 1));
    step(100);
    const float top = stack.back()->transform()->position().y;
    for (GameObject* o : stack) Destroy(o);
    Destroy(ground);
    engine_->frame(0);
    return top;
  };
  const float byDefault = stackTop();
  Physics::setSolverIterationCount(6);
  EXPECT_NEAR(stackTop(), byDefault, 1e-4f) << "six iterations unless set";
  Physics::setSolverIterationCount(1);
  EXPECT_LT(stackTop(), 6.5f) << "one iteration cannot hold the stack up";
  Physics::setSolverIterationCount(30);
  const float many = stackTop();
  EXPECT_GT(many, 7.49f);
  EXPECT_GT(many, byDefault) << "more iterations, less sag";
  Physics::setSolverIterationCount(0);
  EXPECT_NEAR(stackTop(), many, 1e-4f) << "zero refused: thirty still hold";
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// A ball on flat ground, pushed gently: with free rolling it rolls on and on; with rolling
// resistance a small push dies out, and a strong one carries on, slowed only a little.
TEST_F(RigidbodyTest, RollingFrictionStopsAGentleRollButNotAStrongOne) {
  box("ground", {0, -1, 0}, {240, 2, 4});
  float x = -100;  // each ball on its own stretch of the ground
  auto roll = [&](float resistance, float push) {
    GameObject* go = ball("ball", {x += 35, 0.35f, 0}, 0.35f, 8);
    Rigidbody* rb = go->GetComponent<Rigidbody>();
    rb->angularDrag = 0;
    rb->rollingFriction = resistance;
    rb->constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                      RigidbodyConstraints::FreezeRotationY;
    step(25);                       // settled on the ground
    rb->setVelocity({push, 0, 0});  // the ground's friction sets it rolling
    step(100);                      // 2 s
    return rb->velocity().x;
  };
  EXPECT_GT(roll(0, 0.05f), 0.025f) << "free rolling keeps a gentle roll";
  EXPECT_LT(std::fabs(roll(0.02f, 0.05f)), 0.002f) << "rolling resistance stops it";
  float free = roll(0, 8), resisted = roll(0.02f, 8);
  EXPECT_GT(resisted, free * 0.7f) << "a bike at speed rolls on";
  EXPECT_LT(resisted, free * 0.99f) << "slowed a little by the resistance";
}

}  // namespace
}  // namespace engine::test
