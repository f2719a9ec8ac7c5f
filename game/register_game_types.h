#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers every game component type, with its fields and callable methods.
void registerGameTypes(engine::TypeRegistry& r);
