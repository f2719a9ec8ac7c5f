#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers every game component type, with its fields and callable methods; starts no run.
void registerGameTypes(engine::TypeRegistry& r);
