#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the touch and tilt rigs: each type, its configurable fields and its methods callable by name.
void registerRigTypes(engine::TypeRegistry& r);
