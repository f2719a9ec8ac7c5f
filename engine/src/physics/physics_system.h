#pragma once
// The physics system: owns the Bullet world and steps it once per fixed step.
// This header is Bullet-free so tests and other modules can reach the system;
// the Bullet side lives in physics/bullet_world.h.

#include <memory>

#include "engine/engine_system.h"

namespace engine {

namespace physics {
class WorldImpl;
}

/// Rigid-body physics plugged into the frame: transform sync, one Bullet step, write-back, events.
class PhysicsSystem final : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  /// The live physics system, or nullptr.
  static PhysicsSystem* current();

  /// Syncs moved transforms into bodies, steps Bullet exactly once by dt (s), writes poses back.
  void fixedStep(float dt) override;
  /// Delivers the contact and trigger events found by the last step.
  void afterFixedStep() override;
  /// Notes the pieces that code set to a new place in one jump this frame (they carry nothing).
  void endFrame() override;

  /// The Bullet side (physics module only).
  physics::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<physics::WorldImpl> impl_;
};

/// Makes the physics system the engine plugs in at start.
std::unique_ptr<EngineSystem> createPhysicsSystem();

}  // namespace engine
