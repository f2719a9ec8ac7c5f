#pragma once
// The renderer's component types, registered by the runtime's one list.

namespace engine {
class TypeRegistry;
/// Registers this module's component types (Camera, Light, MeshRenderer, ParticleSystem, TextMesh).
void registerRenderTypes(TypeRegistry& r);
}  // namespace engine
