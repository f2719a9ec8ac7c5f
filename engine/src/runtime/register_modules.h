#pragma once
// The engine's modules each register their component types in one function;
// registerEngineTypes() calls them all, in this order, from one place.

#include <memory>
#include <vector>

namespace engine {
class TypeRegistry;
class EngineSystem;

/// Every engine component type, module by module (register_engine_types.cpp).
void registerEngineTypes(TypeRegistry& r);
/// The systems every engine gets (physics); the app adds window and audio.
std::vector<std::unique_ptr<EngineSystem>> makeModuleSystems();

void registerCoreTypes(TypeRegistry& r);  // Transform
// Module registration functions (one per module) are declared below.
void registerRenderTypes(TypeRegistry& r);  // Camera, Light, MeshRenderer, ParticleSystem, TextMesh
void registerAudioTypes(TypeRegistry& r);   // AudioSource, AudioListener
void registerUiTypes(TypeRegistry& r);      // ScreenImage, ScreenText
void registerPhysicsTypes(TypeRegistry& r);  // Rigidbody, colliders, joints, WheelCollider

}  // namespace engine
