// The physics component types and their scene fields.

#include "engine/collider.h"
#include "engine/joints.h"
#include "engine/reflection.h"
#include "engine/rigidbody.h"
#include "engine/wheel_collider.h"

namespace engine {

// The strings are the registered names and stand apart from the C++ members, so renaming a member
// needs only its pointer changed here.
void registerPhysicsTypes(TypeRegistry& r) {
  // constraints: RigidbodyConstraints bits (2/4/8 freeze position x/y/z, 16/32/64 freeze rotation x/y/z).
  r.add<Rigidbody>("Rigidbody")
      .field("mass", &Rigidbody::mass)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("rollingFriction", &Rigidbody::rollingFriction)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("constraints", &Rigidbody::constraints)
      .field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
      .field("centerOfMass", &Rigidbody::centerOfMass)
      .field("automaticCenterOfMass", &Rigidbody::automaticCenterOfMass);

  // Collider goes in before the types that build on it, as they need its TypeInfo. The reference
  // is still used after further add calls, so the registry must not move its entries as it grows.
  const TypeInfo& base = r.add<Collider>("Collider")
                             .field("center", &Collider::center)
                             .field("isTrigger", &Collider::isTrigger)
                             .info();
  // The shape takes the absolute size times scale, halved: size -2 at scale 3 gives a half extent
  // of 3.
  r.add<BoxCollider>("BoxCollider").base<Collider>(base).field("size", &BoxCollider::size);
  // The largest scale axis counts: radius 0.5 under scale (1, 2, 4) gives 2.
  r.add<SphereCollider>("SphereCollider").base<Collider>(base).field("radius", &SphereCollider::radius);
  // Direction is 0, 1 or 2 for x, y or z and is clamped to that range when the shape is built.
  // Height includes both caps: height 2 with radius 0.5 at scale 1 leaves a cylinder of 1, and a
  // height below twice the radius leaves a sphere.
  r.add<CapsuleCollider>("CapsuleCollider")
      .base<Collider>(base)
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
  // Triangles holds index triples into the vertices. They shape the collider only when it is
  // neither convex nor built for a body; otherwise the points become a hull, and smoothEdges has
  // no effect.
  r.add<MeshCollider>("MeshCollider")
      .base<Collider>(base)
      .field("convex", &MeshCollider::convex)
      .field("smoothEdges", &MeshCollider::smoothEdges)
      .field("mesh", &MeshCollider::mesh)
      .field("vertices", &MeshCollider::vertices)
      .field("triangles", &MeshCollider::triangles);

  const TypeInfo& jointBase = r.add<Joint>("Joint")
                                  .field("connectedBody", &Joint::connectedBody)
                                  .field("anchor", &Joint::anchor)
                                  .field("axis", &Joint::axis)
                                  .field("solverIterations", &Joint::solverIterations)
                                  .info();
  r.add<HingeJoint>("HingeJoint")
      .base<Joint>(jointBase)
      .field("useLimits", &HingeJoint::useLimits)
      .field("limitMin", &HingeJoint::limitMin)
      .field("limitMax", &HingeJoint::limitMax)
      .field("useSpring", &HingeJoint::useSpring)
      .field("springStrength", &HingeJoint::springStrength)
      .field("springDamper", &HingeJoint::springDamper)
      .field("springTargetPosition", &HingeJoint::springTargetPosition)
      .field("useMotor", &HingeJoint::useMotor)
      .field("motorTargetVelocity", &HingeJoint::motorTargetVelocity)
      .field("motorForce", &HingeJoint::motorForce);
  // No fields of its own: what it offers comes through jointBase.
  r.add<FixedJoint>("FixedJoint").base<Joint>(jointBase);

  // Registered without the Collider base, so center is listed here again and there is no
  // isTrigger.
  r.add<WheelCollider>("WheelCollider")
      .field("center", &WheelCollider::center)
      .field("radius", &WheelCollider::radius)
      .field("mass", &WheelCollider::mass)
      .field("suspensionDistance", &WheelCollider::suspensionDistance)
      .field("suspensionSpring", &WheelCollider::suspensionSpring)
      .field("suspensionDamper", &WheelCollider::suspensionDamper)
      .field("targetPosition", &WheelCollider::targetPosition)
      .field("forwardFriction", &WheelCollider::forwardFriction)
      .field("sidewaysFriction", &WheelCollider::sidewaysFriction)
      .field("motorTorque", &WheelCollider::motorTorque)
      .field("brakeTorque", &WheelCollider::brakeTorque)
      .field("steerAngle", &WheelCollider::steerAngle);
}

}  // namespace engine
