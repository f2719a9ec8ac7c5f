#pragma once
// The object model's own component type, registered by the runtime's one list.

namespace engine {
class TypeRegistry;
/// Registers this module's component types (Transform).
void registerCoreTypes(TypeRegistry& r);
}  // namespace engine
