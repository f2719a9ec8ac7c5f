#pragma once

namespace engine {
class TypeRegistry;
/// Registers the terrain component types with their scene fields.
void registerTerrainTypes(TypeRegistry& r);
}  // namespace engine
