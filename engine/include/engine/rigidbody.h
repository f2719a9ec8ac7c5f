#pragma once
// Rigidbody: puts an object under physics. Its colliders, and those of child
// objects without a body of their own, form its shape. The transform and the
// body stay in step: moving the transform by code teleports the body (a
// kinematic body follows it), and each physics step writes the body's pose back
// to the transform. A body on a child object moves in world space on its own;
// its parent stays put.
//
// The public fields are the configuration (scene files set them by name); code
// may also write them at run time and they take effect before the next step or
// the next call on the body, whichever comes first.

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

namespace physics {
struct BodyRec;
class WorldImpl;
}  // namespace physics

/// Axes a body may not move along or turn about (world axes), as bits of Rigidbody::constraints.
namespace RigidbodyConstraints {
enum : int {
  None = 0,                                                              ///< free
  FreezePositionX = 1 << 1,                                              ///< no motion along world x
  FreezePositionY = 1 << 2,                                              ///< no motion along world y
  FreezePositionZ = 1 << 3,                                              ///< no motion along world z
  FreezeRotationX = 1 << 4,                                              ///< no turning about world x
  FreezeRotationY = 1 << 5,                                              ///< no turning about world y
  FreezeRotationZ = 1 << 6,                                              ///< no turning about world z
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,  ///< no motion at all
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,  ///< no turning at all
  FreezeAll = FreezePosition | FreezeRotation,                           ///< neither
};
}

/// How AddForce / AddTorque interpret their vector.
enum class ForceMode {
  Force,           ///< N (N·m): acts over the next physics step, Δv = F·Δt / m
  Acceleration,    ///< m/s² (rad/s²): acts over the next step regardless of mass, Δv = a·Δt
  Impulse,         ///< N·s (N·m·s): at once, Δv = J / m
  VelocityChange,  ///< m/s (rad/s): at once, Δv = v regardless of mass
};

/// A simulated rigid body.
class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  float mass = 1;  ///< kg; must be positive (zero or negative is a scene error)
  /// "field \"mass\": …" when the mass is not a positive finite number.
  std::string validate() const override;
  float drag = 0;             ///< linear damping (1/s): v shrinks by 1 / (1 + drag·Δt) per step
  float angularDrag = 0.05f;  ///< angular damping (1/s), same law
  /// Rolling resistance (m): a rolling contact resists with at most this × the normal force as a
  /// torque, so a wheel at rest stays at rest under tiny pushes. 0: rolls freely.
  float rollingFriction = 0;
  bool useGravity = true;    ///< gravity acts on the body
  bool isKinematic = false;  ///< driven by its transform only; pushes dynamic bodies, is not pushed
  int constraints = RigidbodyConstraints::None;  ///< RigidbodyConstraints bits (world axes)
  float maxAngularVelocity = 7;                  ///< rad/s; the angular speed is clamped to it every step
  /// Centre of mass in the object's local space (m). While `automaticCenterOfMass` is true it is
  /// computed from the colliders (volume-weighted) and written here; writing another value turns
  /// the automatic computation off.
  Vector3 centerOfMass;
  bool automaticCenterOfMass = true;  ///< compute the centre of mass from the colliders

  /// Linear velocity of the centre of mass (m/s).
  Vector3 velocity() const;
  /// Sets the linear velocity (m/s); frozen axes stay at zero. A non-finite value is refused with a warning.
  void setVelocity(Vector3 v);
  /// Angular velocity in world axes (rad/s).
  Vector3 angularVelocity() const;
  /// Sets the angular velocity (rad/s), clamped to maxAngularVelocity; frozen axes stay at zero.
  void setAngularVelocity(Vector3 w);

  /// Adds a force in world axes (see ForceMode); wakes the body. Non-finite input is refused with a warning.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// Adds a force given in the body's own axes.
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  /// Adds a torque in world axes (N·m in Force mode).
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  /// Adds a torque given in the body's own axes.
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  /// Adds a force (world axes) acting at a world point (m), which also turns the body.
  void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
  /// Pushes the body away from `position` (m) along the line from that point, lowered by
  /// `upwardsModifier` (m), to the centre of mass, with `explosionForce` × (1 − distance ÷ radius);
  /// nothing beyond `explosionRadius` (m). A radius of 0 reaches everywhere without falloff.
  void AddExplosionForce(float explosionForce, Vector3 position, float explosionRadius,
                         float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

  /// World position of the body's object as simulated (m).
  Vector3 position() const;
  /// World rotation of the body's object as simulated.
  Quaternion rotation() const;
  /// Moves the body (and its transform) to a world position now (m).
  void MovePosition(Vector3 p);
  /// Turns the body (and its transform) to a world rotation now.
  void MoveRotation(Quaternion q);
  /// The centre of mass in world space (m).
  Vector3 worldCenterOfMass() const;
  /// Velocity of the body at a world point (m/s).
  Vector3 GetPointVelocity(Vector3 worldPoint) const;

  /// True when the body rests and is not simulated until something wakes it.
  bool IsSleeping() const;
  /// Puts the body to sleep now (its velocities become zero).
  void Sleep();
  /// Wakes the body.
  void WakeUp();

  /// True when the body is in the physics world (false for a bad mass or without a physics system).
  bool inWorld() const { return rec_ != nullptr; }

  void OnEnable() override;   ///< joins the physics world, taking over the colliders below it
  void OnDisable() override;  ///< leaves it; its colliders become static
  void OnDestroy() override;  ///< leaves it

 private:
  friend class physics::WorldImpl;
  bool refuseNonFinite(Vector3 v, const char* what) const;
  physics::BodyRec* rec_ = nullptr;
};

}  // namespace engine
