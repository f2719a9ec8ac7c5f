#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the moving track pieces: each type, its configurable fields and its methods callable by name.
void registerTrackTypes(engine::TypeRegistry& r);
