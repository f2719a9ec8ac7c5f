#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the plan player of tools/playtest and its wheel-contact counter (put in a ride only by --plan).
void registerPlaytestTypes(engine::TypeRegistry& r);
