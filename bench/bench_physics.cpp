// One 0.02 s physics step of a level-like world: a bike rig (frame, two forks,
// two wheels, a ten-part ragdoll, four hinges), 30 dynamic track pieces and 300
// static ones — through the engine, and the same world in raw Bullet beside it.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/collider.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/joints.h"
#include "engine/physics.h"
#include "engine/reflection.h"
#include "engine/rigidbody.h"
#include "engine/transform.h"
#include "physics/physics_system.h"
#include "physics/register_physics.h"

namespace {
using namespace engine;

// One box, given by its centre and full edge lengths. Mass 0 means static in both worlds.
struct Part {
  const char* name;
  Vector3 pos, size;
  float mass;
  int layer;
};

// The one description both worlds are built from.
struct Level {
  // The order is part of the contract: 0 is the frame, 1 to 4 the forks and wheels, 5 to 14 the
  // ragdoll, 15 to 44 the dynamic pieces, 45 to 344 the track. Both worlds take every index below
  // 15 as the rig, so a part added to the rig must also move that bound and the hinge indices.
  std::vector<Part> parts;
  std::vector<std::pair<int, int>> hinges;  // part index, connected part index
  Level() {
    parts.push_back({"frame", {0, 1.2f, 0}, {1.6f, 0.4f, 0.3f}, 20, 8});
    parts.push_back({"front fork", {0.7f, 0.9f, 0}, {0.1f, 0.6f, 0.1f}, 2, 8});
    parts.push_back({"rear fork", {-0.7f, 0.9f, 0}, {0.6f, 0.1f, 0.1f}, 2, 8});
    parts.push_back({"front wheel", {0.8f, 0.4f, 0}, {0.8f, 0.8f, 0.2f}, 3, 8});
    parts.push_back({"rear wheel", {-0.8f, 0.4f, 0}, {0.8f, 0.8f, 0.2f}, 3, 8});
    const Vector3 rag[10] = {{0, 1.7f, 0},       {0, 2.1f, 0},        {0, 2.5f, 0},        {0.2f, 2.1f, 0.2f},
                             {0.4f, 1.9f, 0.2f}, {0.2f, 2.1f, -0.2f}, {0.4f, 1.9f, -0.2f}, {0.1f, 1.4f, 0.2f},
                             {0.3f, 1.0f, 0.2f}, {0.1f, 1.4f, -0.2f}};
    for (auto p : rag) parts.push_back({"ragdoll", p, {0.2f, 0.3f, 0.2f}, 3, 9});
    // Indices count from the frame, so 12 is rag[7] (5 + 7). Each pair ties a ragdoll part to the
    // frame.
    hinges = {{12, 0}, {14, 0}, {13, 0}, {9, 0}};
    for (int i = 0; i < 30; ++i)
      parts.push_back({"piece", {6.0f + i * 1.5f, 1.0f + (i % 3) * 0.6f, 0}, {0.8f, 0.3f, 1}, 5, 0});
    // Boxes 2 long set 2 apart lie end to end from x = -20, their tops stepping between 0 and
    // -0.06.
    for (int i = 0; i < 300; ++i)
      parts.push_back({"track", {i * 2.0f - 20, -0.25f - (i % 7) * 0.01f, 0}, {2, 0.5f, 3}, 0, 0});
  }
};

constexpr float kStep = 0.02f;

class EngineWorld {
 public:
  EngineWorld() {
    Debug::SetEcho(false);
    EngineOptions o;
    o.registerTypes = [](TypeRegistry& r) {
      // Registers the types only if they are not there yet; the physics system below is likewise
      // added only when the engine has none.
      if (!r.find("Rigidbody")) registerPhysicsTypes(r);
    };
    engine_ = std::make_unique<Engine>(o);
    if (!engine_->system<PhysicsSystem>()) engine_->addSystem(createPhysicsSystem());
    phys_ = engine_->system<PhysicsSystem>();
    Level level;
    GameObject* rig = GameObject::Create("Playerbike1");
    std::vector<GameObject*> objs;
    for (size_t i = 0; i < level.parts.size(); ++i) {
      const Part& p = level.parts[i];
      GameObject* go = GameObject::Create(p.name);
      go->layer = p.layer;
      if (i < 15) go->transform()->SetParent(rig->transform());
      go->transform()->setPosition(p.pos);
      go->AddComponent<BoxCollider>()->size = p.size;
      // A part without mass gets a collider but no Rigidbody, which is how the track stays static
      // here.
      if (p.mass > 0) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->mass = p.mass;
        if (i < 15)
          rb->constraints = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                            RigidbodyConstraints::FreezeRotationY;
      }
      // Added for every part, static ones too, so an index into objs equals the index in
      // level.parts that the hinges use.
      objs.push_back(go);
    }
    for (auto [a, b] : level.hinges) {
      auto* h = objs[a]->AddComponent<HingeJoint>();
      h->axis = {0, 0, 1};
      h->connectedBody = objs[b]->GetComponent<Rigidbody>();
    }
    Physics::IgnoreLayerCollision(8, 8);
  }
  // Drives the physics system directly rather than through a whole engine frame, so only the
  // physics work is timed.
  void step() {
    phys_->fixedStep(kStep);
    phys_->afterFixedStep();
  }

 private:
  std::unique_ptr<Engine> engine_;
  PhysicsSystem* phys_;
};

class RawWorld {
 public:
  RawWorld() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.getSolverInfo().m_numIterations = 6;
    // Bullet then refreshes the bounding boxes of active bodies only, instead of all 300 static
    // track pieces at each step.
    world_.setForceUpdateAllAabbs(false);
    Level level;
    // The engine's settings for the same scene: friction, sleeping, angular drag 0.05, the rig held
    // in the x-y plane, and the bike's parts ("Motorcycle", layer 8) not colliding with each other.
    const float angularDamping = static_cast<float>(1.0 - std::pow(1.0 + 0.05 * kStep, -1.0 / kStep));
    for (size_t i = 0; i < level.parts.size(); ++i) {
      const Part& p = level.parts[i];
      // Bullet's box takes half extents, hence the 0.5: the frame's 1.6 x 0.4 x 0.3 becomes 0.8 x
      // 0.2 x 0.15.
      auto shape = std::make_unique<btBoxShape>(btVector3(p.size.x, p.size.y, p.size.z) * 0.5f);
      btVector3 inertia(0, 0, 0);
      if (p.mass > 0) shape->calculateLocalInertia(p.mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo ci(p.mass, nullptr, shape.get(), inertia);
      auto body = std::make_unique<btRigidBody>(ci);
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.pos.x, p.pos.y, p.pos.z)));
      // Bullet multiplies the friction of the two touching bodies, so a pair gets 0.7745967
      // squared, about 0.6.
      body->setFriction(0.7745967f);
      body->setSleepingThresholds(0.05f, 0.05f);
      // Bullet scales the spin by (1 - damping)^dt. With the value above, about 0.0488, one 0.02 s
      // step divides it by 1 + 0.05 * 0.02 = 1.001.
      body->setDamping(0, angularDamping);
      if (i < 15) {
        body->setLinearFactor(btVector3(1, 1, 0));
        body->setAngularFactor(btVector3(0, 0, 1));
      }
      // A pair collides only if each one's group is in the other's mask. Static pieces skip each
      // other, bike parts (group 4) skip each other, and the ragdoll and loose pieces (group 1)
      // meet everything.
      if (p.mass == 0)
        world_.addRigidBody(body.get(), btBroadphaseProxy::StaticFilter,
                            btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      else if (p.layer == 8)
        world_.addRigidBody(body.get(), 4, btBroadphaseProxy::AllFilter ^ 4);
      else
        world_.addRigidBody(body.get(), 1, btBroadphaseProxy::AllFilter);
      // The body and the world hold plain pointers to these objects. Moving a unique_ptr leaves
      // the object where it is, so those pointers stay valid.
      shapes_.push_back(std::move(shape));
      bodies_.push_back(std::move(body));
    }
    for (auto [a, b] : level.hinges) {
      btRigidBody& A = *bodies_[a];
      btRigidBody& B = *bodies_[b];
      // The hinge sits at A's centre and turns about the frame's z axis, matching the engine's
      // axis {0, 0, 1}. For {12, 0}, A at (0.1, 1.4, 0.2) and B at (0, 1.2, 0), the pivot is (0,
      // 0, 0) in A and (0.1, 0.2, 0.2) in B.
      btTransform frame(btQuaternion::getIdentity(), A.getCenterOfMassPosition());
      auto h = std::make_unique<btHingeConstraint>(A, B, A.getCenterOfMassTransform().inverse() * frame,
                                                   B.getCenterOfMassTransform().inverse() * frame);
      // The true turns off collisions between the two linked bodies.
      world_.addConstraint(h.get(), true);
      joints_.push_back(std::move(h));
    }
  }
  // The vectors are declared after world_ and so are destroyed before it. Joints and then bodies
  // must leave the world here, or it would be left with dangling pointers.
  ~RawWorld() {
    for (auto& j : joints_) world_.removeConstraint(j.get());
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
  }
  // With 0 substeps Bullet advances by exactly the time given, in one step, with no leftover time
  // carried over.
  void step() { world_.stepSimulation(kStep, 0, kStep); }

 private:
  // Declaration order matters: world_ is built from the four members above it and must be
  // destroyed before them.
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  std::vector<std::unique_ptr<btTypedConstraint>> joints_;
};

// Both worlds start from the same state and are stepped in alternation, so the
// two timings see the same machine load and the same stage of the scene.
void BM_LevelStep(benchmark::State& state) {
  EngineWorld engineWorld;
  RawWorld raw;
  double engineNs = 0, rawNs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    engineWorld.step();
    auto t1 = std::chrono::steady_clock::now();
    raw.step();
    auto t2 = std::chrono::steady_clock::now();
    // Summed by hand because the benchmark's own time covers both worlds together.
    engineNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    rawNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  state.counters["engine_us"] = engineNs / 1000.0 / static_cast<double>(state.iterations());
  state.counters["raw_bullet_us"] = rawNs / 1000.0 / static_cast<double>(state.iterations());
  // For example, 12 µs against 10 µs reads as 20 percent.
  state.counters["overhead_pct"] = rawNs > 0 ? (engineNs / rawNs - 1) * 100 : 0;
}
// The fixed count makes each repetition cover the same 10 s of simulated time (500 * 0.02) from
// freshly built worlds, so changes in activity as the scene settles affect each one alike.
BENCHMARK(BM_LevelStep)->Iterations(500)->Repetitions(5)->ReportAggregatesOnly(false);

// The engine's world alone, so here the benchmark's own time is the cost of a step.
void BM_EngineStepOnly(benchmark::State& state) {
  EngineWorld w;
  for (auto _ : state) w.step();
}
BENCHMARK(BM_EngineStepOnly)->Iterations(500)->Repetitions(5);

}  // namespace
