#pragma once
// Press-on-object, run by the frame after the physics steps (press_dispatch.cpp).

#include "runtime/engine_state.h"

namespace engine {

/// Gives OnMouseDown to the object under a primary pointer that went down this frame, and
/// OnMouseUp to the pressed object when that pointer is released.
void dispatchPresses(Engine::State& s);

}  // namespace engine
