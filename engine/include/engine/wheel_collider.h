#pragma once
// WheelCollider: a ray-cast wheel on the rigid body of its object or nearest
// ancestor. Each physics step it casts from its centre down the object's -y
// axis over suspensionDistance + radius; on a hit, the suspension spring holds
// the body up and the tyre pushes it along the ground from the motor torque,
// the brake torque and the wheel's spin. Forward is the object's +z axis turned
// by steerAngle about its +y axis; a positive motor torque drives forward.

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Collider;
namespace physics {
struct WheelRec;
class WorldImpl;
}  // namespace physics

/// Where a wheel touches the ground.
struct WheelHit {
  Vector3 point;                 ///< contact point (m)
  Vector3 normal;                ///< ground normal
  Vector3 forwardDir;            ///< rolling direction along the ground
  Vector3 sidewaysDir;           ///< sideways direction along the ground
  float force = 0;               ///< suspension force (N)
  float forwardSlip = 0;         ///< tyre speed minus ground speed along forwardDir (m/s)
  float sidewaysSlip = 0;        ///< sideways sliding speed (m/s)
  Collider* collider = nullptr;  ///< the ground collider
};

/// A ray-cast wheel with suspension, drive and brake.
class WheelCollider final : public Component {
 public:
  ~WheelCollider() override;
  Vector3 center;                   ///< wheel centre at full compression, object's local space (m)
  float radius = 0.5f;              ///< m
  float mass = 20;                  ///< kg; with the radius gives the wheel's spin inertia
  float suspensionDistance = 0.3f;  ///< suspension travel below the centre (m)
  float suspensionSpring = 35000;   ///< spring rate (N/m)
  float suspensionDamper = 4500;    ///< damping (N·s/m)
  float targetPosition = 0.5f;      ///< rest point of the spring: 0 = fully extended, 1 = compressed
  float forwardFriction = 1;        ///< friction coefficient along the rolling direction
  float sidewaysFriction = 1;       ///< friction coefficient sideways
  float motorTorque = 0;            ///< drive torque (N·m, positive drives forward)
  float brakeTorque = 0;            ///< brake torque (N·m, ≥ 0)
  float steerAngle = 0;             ///< steering about the object's +y axis (degrees)

  /// Spin of the wheel (revolutions per minute, positive rolling forward).
  float rpm() const;
  /// True when the last step found ground within reach.
  bool isGrounded() const;
  /// Fills `hit` with the last ground contact; false when not grounded.
  bool GetGroundHit(WheelHit& hit) const;
  /// World position of the wheel centre on its suspension after the last step (m).
  Vector3 wheelPosition() const;

  void OnEnable() override;   ///< starts acting on the body
  void OnDisable() override;  ///< stops
  void OnDestroy() override;  ///< stops

 private:
  friend class physics::WorldImpl;
  physics::WheelRec* rec_ = nullptr;
};

}  // namespace engine
