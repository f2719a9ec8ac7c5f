#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the results screens: each type, its configurable fields and its methods callable by name.
void registerResultsTypes(engine::TypeRegistry& r);
