#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the menus, loading screens and the chosen bike and level: each type, its configurable fields and
/// its methods callable by name.
void registerFrontendTypes(engine::TypeRegistry& r);
