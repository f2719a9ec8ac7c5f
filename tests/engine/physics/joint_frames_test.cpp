// Joints keep their point on the body when the body's shape changes after they were tied,
// and hinge springs stay stable on light parts.

#include "physics_fixture.h"

namespace engine::test {
namespace {

class JointFramesTest : public PhysicsFixture {};

TEST_F(JointFramesTest, ColliderJoiningLaterKeepsTheJointPoint) {
  // A part pinned to the world at its own origin; a collider added to it later moves its
  // centre of mass 1 m along x. The pin must stay at the origin, not follow the centre.
  GameObject* part = box("part", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1);
  part->GetComponent<Rigidbody>()->useGravity = false;
  auto* hinge = part->AddComponent<HingeJoint>();
  hinge->axis = {0, 0, 1};
  step(2);
  ASSERT_TRUE(hinge->inWorld());
  GameObject* extra = box("extra", {2, 0, 0}, {0.5f, 0.5f, 0.5f});
  extra->transform()->SetParent(part->transform());
  step(30);
  EXPECT_NEAR(part->GetComponent<Rigidbody>()->worldCenterOfMass().x, 1, 0.01f);
  EXPECT_LT(part->transform()->position().magnitude(), 0.01f) << "the pin moved with the centre of mass";
}

TEST_F(JointFramesTest, FixedJointHoldsThroughALateCollider) {
  GameObject* base = box("base", {0, 0, 0}, {1, 1, 1}, 1);
  base->GetComponent<Rigidbody>()->isKinematic = true;
  GameObject* arm = box("arm", {1, 0, 0}, {1, 0.2f, 0.2f}, 1);
  arm->GetComponent<Rigidbody>()->useGravity = false;
  auto* fixed = arm->AddComponent<FixedJoint>();
  fixed->connectedBody = base->GetComponent<Rigidbody>();
  step(2);
  GameObject* tip = box("tip", {2, 0, 0}, {0.2f, 0.2f, 0.2f});
  tip->transform()->SetParent(arm->transform());
  step(30);
  EXPECT_LT((arm->transform()->position() - Vector3{1, 0, 0}).magnitude(), 0.01f);
}

TEST_F(JointFramesTest, StiffSpringOnALightPartSettlesAtItsTarget) {
  // k·Δt² is hundreds of times the part's inertia: an explicit spring torque diverges here.
  GameObject* base = box("base", {0, 0, 0}, {1, 1, 1}, 1);
  base->GetComponent<Rigidbody>()->isKinematic = true;
  GameObject* finger = box("finger", {0.6f, 0, 0}, {0.1f, 0.1f, 0.1f}, 0.05f);
  finger->GetComponent<Rigidbody>()->useGravity = false;
  auto* hinge = finger->AddComponent<HingeJoint>();
  hinge->connectedBody = base->GetComponent<Rigidbody>();
  hinge->anchor = {-0.1f, 0, 0};
  hinge->axis = {0, 0, 1};
  hinge->useSpring = true;
  hinge->springStrength = 50;
  hinge->springDamper = 1;
  hinge->springTargetPosition = 30;
  step(100);
  Vector3 w = finger->GetComponent<Rigidbody>()->angularVelocity();
  EXPECT_TRUE(w.isFinite());
  EXPECT_LT(w.magnitude(), 0.1f);
  EXPECT_NEAR(hinge->angle(), 30, 1.5f);
  EXPECT_EQ(Debug::Count("simulation diverged"), 0);
}

TEST_F(JointFramesTest, PerJointIterationsStiffenAHeavyChain) {
  // A 40 kg frame hanging from a chain of light links: at the world's 6 iterations the chain
  // stretches; with its own iterations it holds closer to its length.
  auto chain = [&](float x, int iterations) {
    GameObject* top = box("top", {x, 10, 0}, {0.2f, 0.2f, 0.2f}, 1);
    top->GetComponent<Rigidbody>()->isKinematic = true;
    Rigidbody* prev = top->GetComponent<Rigidbody>();
    for (int i = 1; i <= 5; ++i) {
      GameObject* link = box("link", {x, 10 - 0.3f * i, 0}, {0.1f, 0.2f, 0.1f}, i == 5 ? 40.0f : 0.2f);
      auto* h = link->AddComponent<HingeJoint>();
      h->connectedBody = prev;
      h->anchor = {0, 0.15f, 0};
      h->axis = {0, 0, 1};
      h->solverIterations = iterations;
      prev = link->GetComponent<Rigidbody>();
    }
    return prev;
  };
  Rigidbody* looseEnd = chain(0, 0);
  Rigidbody* heldEnd = chain(5, 30);
  step(100);
  float loose = (10 - 0.3f * 5) - looseEnd->position().y, held = (10 - 0.3f * 5) - heldEnd->position().y;
  EXPECT_GT(loose, 2 * held) << "loose " << loose << " held " << held;
}

}  // namespace
}  // namespace engine::test
