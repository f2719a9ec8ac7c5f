// The physics world's life and its step. A WorldImpl owns the Bullet objects
// and the records; a step is always the same sequence — sync fields and moved
// transforms in, joint springs, wheels, one Bullet step of exactly dt, poses
// written back, touches collected — so a recorded ride replays bit for bit.
// Events found by the step wait for the engine's after-step moment (contacts).
//
// The world-wide settings belong to the run, not to a world (the static API
// writes them at any time), and a new world starts them afresh.

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include "engine/settings.h"
#include "engine/time.h"
#include "physics/bullet_world.h"
#include "physics/dynamics_world.h"

namespace engine::physics {

void GlobalSettings::reset() {
  collides.fill(~0u);
  gravity = {0, -9.81f, 0};
  solverIterations = 6;
  queriesHitTriggers = true;
}

bool GlobalSettings::bitsCollide(uint32_t a, uint32_t b) const {
  while (a) {
    int l = __builtin_ctz(a);
    if (collides[l] & b) return true;
    a &= a - 1;
  }
  return false;
}

PhysicsState& physicsState() { return context().module<PhysicsState>(); }
GlobalSettings& settings() { return physicsState().settings; }

// The world registers itself in this file; everyone else asks currentWorld().
WorldImpl* currentWorld() {
  Context* c = currentContext();
  return c ? c->module<PhysicsState>().world : nullptr;
}

WorldImpl::WorldImpl() {
  settings().reset();
  if (Settings::Has("physics.solverIterations"))
    settings().solverIterations = std::max(1, Settings::GetInt("physics.solverIterations"));
  // Bullet's pools default to 4,096 contact manifolds and pair algorithms, 4.4 MB written through at start;
  // the busiest level needs 63 and 72. Past its pool Bullet allocates each one on its own.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  // Bullet's default pairs a sphere with a box by its general convex test, whose tolerance grows with
  // the larger shape: on a track slab tens of metres long it misses contacts at random steps, and a
  // wheel sinks a tenth of a metre into the ground. The exact sphere-box test has no such limit.
  sphereBox_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
  boxSphere_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
  boxSphere_->m_swapped = true;
  dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox_.get());
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ =
      std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  installLayerFilter();
  world_->setGravity(bt(settings().gravity));
  world_->setForceUpdateAllAabbs(false);
  world_->getSolverInfo().m_numIterations = settings().solverIterations;
  physicsState().world = this;
}

WorldImpl::~WorldImpl() {
  // Components outliving the system must not reach into freed records.
  for (auto& j : joints_) {
    dropConstraint(*j);
    j->joint->rec_ = nullptr;
  }
  for (auto& w : wheels_) w->wheel->rec_ = nullptr;
  for (auto& c : colliders_) {
    dropStandalone(*c);
    c->collider->rec_ = nullptr;
  }
  for (auto& b : bodies_) {
    removeBodyFromWorld(*b);
    b->rb->rec_ = nullptr;
  }
  if (currentContext() && physicsState().world == this) physicsState().world = nullptr;
  removeLayerFilter();
}

btDiscreteDynamicsWorld& WorldImpl::world() { return *world_; }

void WorldImpl::gravityChanged() {
  world_->setGravity(bt(settings().gravity));
  for (auto& b : bodies_) {
    b->body->setGravity(b->useGravity && !b->kinematic ? bt(settings().gravity) : btVector3(0, 0, 0));
    if (!b->kinematic) b->body->activate(true);
  }
}

void WorldImpl::solverIterationsChanged() {
  world_->getSolverInfo().m_numIterations = settings().solverIterations;
}

void WorldImpl::step(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  syncIn(dt);
  stepJointSprings();
  stepWheels(dt);
  for (auto& b : bodies_) b->preVel = b->body->getLinearVelocity();
  // Moves made by code between steps belong to the frames since the previous step's frame. Without
  // a running frame loop (tests stepping the world by hand) each step is a frame of its own.
  const int frame = Time::frameCount();
  const double now = Time::timeAsDouble();
  world_->newFrame = frame == 0 || frame != lastStepFrame_;
  world_->moveTime = world_->newFrame && frame > 0 && now > lastStepTime_ ? now - lastStepTime_ : dt;
  if (world_->newFrame) {
    lastStepFrame_ = frame;
    lastStepTime_ = now;
  }
  world_->stepSimulation(dt, 0, dt);
  writeBack();
  collectTouches();
}

}  // namespace engine::physics
