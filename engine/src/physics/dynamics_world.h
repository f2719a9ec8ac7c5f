#pragma once
// Bullet's dynamics world with this engine's two changes to a step: frozen
// axes and the angular-speed cap applied just before poses are integrated, and
// the velocity of pieces moved by code read per frame rather than per step.

#include <btBulletDynamicsCommon.h>

namespace engine::physics {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  /// True when a move at these velocities (m/s, rad/s) is faster than any carrying motion.
  static bool tooFast(const btVector3& lin, const btVector3& ang, const btCollisionObject* o);
  static constexpr float kMaxCarrySpeed = 30;  ///< m/s: the fastest move that still carries what it touches
  double moveTime = 0;                         ///< s of game time the moves of this step took (0: one step)
  bool newFrame = true;                        ///< this step is the first of its frame

 protected:
  void integrateTransforms(btScalar timeStep) override;
  void saveKinematicState(btScalar timeStep) override;
};

}  // namespace engine::physics
