#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the event manager: each type, its configurable fields and its methods callable by name.
void registerEventTypes(engine::TypeRegistry& r);
