/*
 * Forwards static input calls to the current InputSystem and keeps no input state of its own. The
 * system is looked up again through sys() on each call, so a change of the current one takes
 * effect at once. Queries read from it, while the setters, hooks and PostKey pass data or requests
 * into it.
 */
#include "engine/input.h"

#include <cassert>

#include "input/input_system.h"

namespace engine {

namespace {
InputSystem& sys() { return InputSystem::current(); }
}  // namespace

int Input::touchCount() { return static_cast<int>(sys().touches().size()); }

Touch Input::GetTouch(int index) {
  const auto& all = sys().touches();
  // The assert stops debug builds; with NDEBUG the test below returns a default Touch instead.
  // With two touches, 0 and 1 are valid and 2 is not.
  assert(index >= 0 && index < static_cast<int>(all.size()) && "touch index out of range");
  if (index < 0 || index >= static_cast<int>(all.size())) return Touch{};
  return all[index];
}

// Hands out a reference, so a caller that wants to keep this list past later input changes must
// copy it.
const std::vector<Touch>& Input::touches() { return sys().touches(); }
bool Input::multiTouchEnabled() { return sys().multiTouchEnabled(); }
void Input::setMultiTouchEnabled(bool enabled) { sys().setMultiTouchEnabled(enabled); }
bool Input::GetMouseButtonDown(int button) { return sys().getMouseButtonDown(button); }
bool Input::GetMouseButton(int button) { return sys().getMouseButton(button); }
bool Input::GetMouseButtonUp(int button) { return sys().getMouseButtonUp(button); }

Vector3 Input::mousePosition() {
  Vector2 p = sys().mousePosition();
  // The pointer is two-dimensional; z is fixed at 0.
  return {p.x, p.y, 0};
}

bool Input::pointerDown() { return sys().pointerDown(); }
bool Input::pointerHeld() { return sys().pointerHeld(); }
bool Input::pointerUp() { return sys().pointerUp(); }
Vector2 Input::pointerPosition() { return sys().pointerPosition(); }
bool Input::GetKeyDown(std::string_view name) { return sys().getKeyDown(name); }
bool Input::GetKey(std::string_view name) { return sys().getKey(name); }
bool Input::GetKeyUp(std::string_view name) { return sys().getKeyUp(name); }
float Input::GetAxis(std::string_view axisName) { return sys().getAxis(axisName); }
Vector3 Input::acceleration() { return sys().acceleration(); }

void Input::SetCaptureHook(std::function<void()> hook) { sys().setCaptureHook(std::move(hook)); }
void Input::Capture() { sys().capture(); }
void Input::SetPageHook(std::function<void()> hook) { sys().setPageHook(std::move(hook)); }
void Input::SetKeyMap(const std::unordered_map<std::string, std::vector<std::string>>& map) {
  sys().setKeyMap(map);
}
void Input::PostKey(std::string_view name, bool down) {
  if (down)
    sys().keyDown(name);
  else
    sys().keyUp(name);
}

}  // namespace engine
