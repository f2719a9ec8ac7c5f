#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the ride log's components (saved bests, the not-saved notice): each type, its configurable
/// fields and its methods callable by name.
void registerBestsTypes(engine::TypeRegistry& r);
