/*
 * Projects two opposite corners of the picture into the camera's space and stretches this object
 * between them, again after each frame's updates so that it follows changes.
 */
#include "game/rigs/pick_behind.h"

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/transform.h"

using namespace engine;

void pickBehind::Start() { place(); }
void pickBehind::LateUpdate() { place(); }

void pickBehind::place() {
  Transform* t = transform();
  Transform* camT = t->parent();
  Camera* cam = camT ? camT->gameObject()->GetComponent<Camera>() : nullptr;
  if (!cam || !picture) return;
  const Rect r = picture->screenRect();
  // where the picture's corners lie at `depth` in front of the camera, in the camera's own axes
  auto at = [&](Vector2 p) {
    const Ray ray = cam->ScreenPointToRay(p);
    // A slanted ray must run further to get equally deep: with `along` 0.5 and depth 1 it goes 2
    // units. The threshold prevents a division by zero.
    const float along = Vector3::Dot(ray.direction, camT->forward());
    return camT->InverseTransformPoint(ray.GetPoint(along > 1e-4f ? depth / along : depth));
  };
  const Vector3 lo = at({r.x, r.y}), hi = at({r.x + r.width, r.y + r.height});
  t->setLocalPosition((lo + hi) * 0.5f);
  t->setLocalRotation(Quaternion::identity());
  t->setLocalScale({std::abs(hi.x - lo.x), std::abs(hi.y - lo.y), 0.05f});
}
