#pragma once
// Joints tie the rigid body on their object to another body (`connectedBody`)
// or, when that is unset, to the world. The two bodies of a joint do not
// collide with each other. A joint acts while its object is active; destroying
// or disabling it frees the bodies at once.
//
// Sections: Joint · HingeJoint · FixedJoint

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Rigidbody;
namespace physics {
struct JointRec;
class WorldImpl;
}  // namespace physics

/// Base of the joints: which bodies, and where.
class Joint : public Component {
 public:
  ~Joint() override;
  Ref<Rigidbody> connectedBody;  ///< the other body; unset = the world
  Vector3 anchor;                ///< joint point in the object's local space (m)
  Vector3 axis{1, 0, 0};         ///< hinge axis in the object's local space (unit vector)
  /// Solver iterations for this joint alone (count; 0 = the world's setting). Lets a chain of
  /// light parts hold without raising the world's count, which forces elsewhere are tuned to.
  int solverIterations = 0;

  /// True while the joint holds its bodies.
  bool inWorld() const { return rec_ != nullptr; }

  void OnEnable() override;   ///< starts holding (once the bodies exist)
  void OnDisable() override;  ///< lets go
  void OnDestroy() override;  ///< lets go

 protected:
  friend class physics::WorldImpl;
  physics::JointRec* rec_ = nullptr;
};

/// Lets the bodies turn about `axis` through `anchor` only.
class HingeJoint final : public Joint {
 public:
  bool useLimits = false;          ///< keep the angle within [limitMin, limitMax]
  float limitMin = 0;              ///< lowest angle (degrees; the angle is 0 when the joint starts)
  float limitMax = 0;              ///< highest angle (degrees)
  bool useSpring = false;          ///< pull the angle towards springTargetPosition
  float springStrength = 0;        ///< spring torque per radian off target (N·m/rad)
  float springDamper = 0;          ///< damping torque per rad/s of relative turning (N·m·s/rad)
  float springTargetPosition = 0;  ///< target angle (degrees)
  bool useMotor = false;           ///< drive the relative turning towards motorTargetVelocity
  float motorTargetVelocity = 0;   ///< target relative angular speed (degrees/s)
  float motorForce = 0;            ///< largest torque the motor applies (N·m)

  /// The current angle of the object's body relative to the connected body (degrees).
  float angle() const;
};

/// Holds the bodies in the relative pose they had when the joint started.
class FixedJoint final : public Joint {};

}  // namespace engine
