#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the ride's components (bike, camera, pause, prompts): each type, its configurable fields and its
/// methods callable by name.
void registerRideTypes(engine::TypeRegistry& r);
