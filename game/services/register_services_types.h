#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the ad and sign-in services: each type, its configurable fields and its methods callable by
/// name.
void registerServiceTypes(engine::TypeRegistry& r);
