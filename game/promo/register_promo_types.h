#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the more-games promotion: each type, its configurable fields and its methods callable by name.
void registerPromoTypes(engine::TypeRegistry& r);
