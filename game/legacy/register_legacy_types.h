#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the older rides, cameras and front end: each type, its configurable fields and its methods
/// callable by name.
void registerLegacyTypes(engine::TypeRegistry& r);
