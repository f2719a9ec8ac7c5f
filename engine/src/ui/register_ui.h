#pragma once
// The screen elements' component types, registered by the runtime's one list.

namespace engine {
class TypeRegistry;
/// Registers this module's component types (ScreenImage, ScreenText).
void registerUiTypes(TypeRegistry& r);
}  // namespace engine
