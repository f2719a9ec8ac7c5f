// The physics system in the frame: one world step per fixed step, the events
// of that step delivered right after it, and the end-of-frame look at pieces
// moved by code. The Bullet side is the world's (world.cpp and its neighbours).

#include "physics/physics_system.h"

#include "engine/time.h"
#include "physics/bullet_world.h"

namespace engine {

namespace {
// Only this file touches it: the first system registers itself, everyone else asks PhysicsSystem::current().
PhysicsSystem* g_system = nullptr;
}  // namespace

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<physics::WorldImpl>()) {
  if (!g_system) g_system = this;
}
PhysicsSystem::~PhysicsSystem() {
  if (g_system == this) g_system = nullptr;
  impl_.reset();
}
PhysicsSystem* PhysicsSystem::current() { return g_system; }
void PhysicsSystem::fixedStep(float dt) { impl_->step(dt); }
void PhysicsSystem::endFrame() { impl_->frameEnded(Time::deltaTime()); }
void PhysicsSystem::afterFixedStep() { impl_->deliverEvents(); }

std::unique_ptr<EngineSystem> createPhysicsSystem() { return std::make_unique<PhysicsSystem>(); }

}  // namespace engine
