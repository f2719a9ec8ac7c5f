#pragma once
// The audio component types, registered by the runtime's one list.

namespace engine {
class TypeRegistry;
/// Registers this module's component types (AudioSource, AudioListener).
void registerAudioTypes(TypeRegistry& r);
}  // namespace engine
