// Press-on-object: the primary pointer going down on a screen image (topmost
// first) or a 3D collider gives that object OnMouseDown; the release gives the
// same object OnMouseUp, wherever it happens.

#include "runtime/press_dispatch.h"

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/screen_image.h"

namespace engine {
namespace {

GameObject* objectUnderPointer(Vector2 p) {
  if (ScreenImage* img = ScreenImage::TopmostAt(p)) return img->gameObject();
  // Screen images are in front of the 3D view; then the collider under the pointer.
  Camera* cam = Camera::main();
  if (!cam) return nullptr;
  RaycastHit hit;
  if (Physics::Raycast(cam->ScreenPointToRay(p), hit, cam->farClipPlane) && hit.collider)
    return hit.collider->gameObject();
  return nullptr;
}

void send(GameObject* go, Hook hook) {
  std::vector<Handle> targets;
  for (auto& c : go->components())
    if (!c->type() || (c->type()->hooks & hook)) targets.push_back(c->handle());
  for (Handle h : targets) {
    auto* c = static_cast<Component*>(Object::Resolve(h));
    if (!c || !c->isActiveAndEnabled()) continue;
    if (hook == HookOnMouseDown)
      c->OnMouseDown();
    else
      c->OnMouseUp();
  }
}

}  // namespace

void dispatchPresses(Engine::State& s) {
  if (Input::pointerDown()) {
    if (GameObject* go = objectUnderPointer(Input::pointerPosition())) {
      s.pressedObject = go->handle();
      send(go, HookOnMouseDown);
    }
  }
  if (Input::pointerUp() && s.pressedObject.slot) {
    auto* go = static_cast<GameObject*>(Object::Resolve(s.pressedObject));
    s.pressedObject = {};
    if (go && go->activeInHierarchy()) send(go, HookOnMouseUp);
  }
}

}  // namespace engine
