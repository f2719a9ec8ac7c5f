// Run-time changes to static colliders reach the physics world at the next step, however many
// unchanged colliders surround them (the step skips those without re-examining their records).

#include <functional>

#include "physics_fixture.h"

namespace engine::test {
namespace {

class ColliderChangesTest : public PhysicsFixture {
 protected:
  // Height of the first surface a ray straight down from y = 10 meets at x, or -1 for none.
  static float surfaceAt(float x) {
    RaycastHit hit;
    return Physics::Raycast({x, 10, 0}, {0, -1, 0}, hit, 20) ? hit.point.y : -1.0f;
  }
  // A row of static pieces, the one under test in the middle of many untouched ones.
  GameObject* row() {
    for (int i = 0; i < 40; ++i)
      if (i != 20) box("filler", {i * 3.0f - 60, 0, 0}, {1, 1, 1});
    return box("piece", {0, 0, 0}, {1, 1, 1});
  }
};

TEST_F(ColliderChangesTest, FieldChangesOnAStaticPieceTakeEffectAtTheNextStep) {
  struct Case {
    const char* what;
    std::function<void(GameObject*)> change;
    float surface;  // expected height under x = 0 after the step
  };
  const Case cases[] = {
      {"size",
       [](GameObject* g) {
         g->GetComponent<BoxCollider>()->size = {1, 3, 1};
       },
       1.5f},
      {"centre",
       [](GameObject* g) {
         g->GetComponent<BoxCollider>()->center = {0, 2, 0};
       },
       2.5f},
      {"moved",
       [](GameObject* g) {
         g->transform()->setPosition({0, 4, 0});
       },
       4.5f},
      {"scaled",
       [](GameObject* g) {
         g->transform()->setLocalScale({1, 4, 1});
       },
       2.0f},
      {"ignore raycast layer", [](GameObject* g) { g->layer = 2; }, -1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();  // a fresh world per case
    SetUp();
    GameObject* piece = row();
    step(2);
    ASSERT_NEAR(surfaceAt(0), 0.5f, 1e-4f);
    c.change(piece);
    step();
    EXPECT_NEAR(surfaceAt(0), c.surface, 1e-4f);
    EXPECT_NEAR(surfaceAt(3), 0.5f, 1e-4f) << "a neighbour stays as it was";
  }
}

TEST_F(ColliderChangesTest, ASphereRadiusChangeAndItsUndoAreBothSeen) {
  row();
  GameObject* ball = GameObject::Create("ball");
  ball->transform()->setPosition({30, 0, 0});
  auto* sphere = ball->AddComponent<SphereCollider>();
  step();
  ASSERT_NEAR(surfaceAt(30), 0.5f, 1e-4f);
  sphere->radius = 2;
  step();
  EXPECT_NEAR(surfaceAt(30), 2.0f, 1e-4f);
  sphere->radius = 0.5f;
  step();
  EXPECT_NEAR(surfaceAt(30), 0.5f, 1e-4f);
}

// A body rebuilt for another reason re-reads its colliders' fields; a field changed before that
// rebuild and set back afterwards must still rebuild the shape to the value now in the field.
TEST_F(ColliderChangesTest, AFieldSetBackAfterABodyRebuildIsStillApplied) {
  GameObject* crate = box("crate", {0, 5, 0}, {1, 1, 1}, 1);
  auto* rb = crate->GetComponent<Rigidbody>();
  rb->useGravity = false;
  auto* shape = crate->GetComponent<BoxCollider>();
  step();
  shape->size = {1, 3, 1};
  rb->centerOfMass = {0, 0.1f, 0};  // rebuilds the body, reading the new size
  step();
  EXPECT_NEAR(surfaceAt(0), crate->transform()->position().y + 1.5f, 1e-3f);
  shape->size = {1, 1, 1};
  step();
  EXPECT_NEAR(surfaceAt(0), crate->transform()->position().y + 0.5f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
