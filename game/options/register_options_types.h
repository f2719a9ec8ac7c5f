#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the options page: each type, its configurable fields and its methods callable by name.
void registerOptionsTypes(engine::TypeRegistry& r);
