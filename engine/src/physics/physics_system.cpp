// The physics system in the frame: one world step per fixed step, the events
// of that step delivered right after it, and the end-of-frame look at pieces
// moved by code. The Bullet side is the world's (world.cpp and its neighbours).

#include "physics/physics_system.h"

#include "engine/time.h"
#include "physics/bullet_world.h"

namespace engine {

// The first system of a run registers itself in the run's physics state; everyone else asks current().
PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<physics::WorldImpl>()) {
  physics::PhysicsState& s = physics::physicsState();
  if (!s.system) s.system = this;
}
PhysicsSystem::~PhysicsSystem() {
  if (currentContext() && physics::physicsState().system == this) physics::physicsState().system = nullptr;
  impl_.reset();
}
PhysicsSystem* PhysicsSystem::current() {
  Context* c = currentContext();
  return c ? c->module<physics::PhysicsState>().system : nullptr;
}
void PhysicsSystem::fixedStep(float dt) { impl_->step(dt); }
void PhysicsSystem::endFrame() { impl_->frameEnded(Time::deltaTime()); }
void PhysicsSystem::afterFixedStep() { impl_->deliverEvents(); }

std::unique_ptr<EngineSystem> createPhysicsSystem() { return std::make_unique<PhysicsSystem>(); }

}  // namespace engine
