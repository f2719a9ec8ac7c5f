#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the sound components: each type, its configurable fields and its methods callable by name.
void registerAudioTypes(engine::TypeRegistry& r);
