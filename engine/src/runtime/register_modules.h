#pragma once
// The one list of the engine's modules: their component types, in order, and the
// systems every engine gets.

#include <memory>
#include <vector>

namespace engine {
class TypeRegistry;
class EngineSystem;

/// Every engine component type, module by module (register_engine_types.cpp).
void registerEngineTypes(TypeRegistry& r);
/// The systems every engine gets (physics); the app adds window and audio.
std::vector<std::unique_ptr<EngineSystem>> makeModuleSystems();

}  // namespace engine
