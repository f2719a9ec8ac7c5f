#pragma once
// The physics component types, registered by the runtime's one list.

namespace engine {
class TypeRegistry;
/// Registers this module's component types (Rigidbody, colliders, joints, WheelCollider).
void registerPhysicsTypes(TypeRegistry& r);
}  // namespace engine
