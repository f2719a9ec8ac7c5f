/*
 * Keeps the enabled cameras in a live list and converts points between world space and screen
 * pixels. OnEnable joins the list, OnDisable and the destructor leave it, and main searches it.
 * The conversions share pixelRect, the camera's part of the screen, and aspect, which derives from
 * it, so they follow the current Screen size. ScreenPointToRay and ScreenToWorldPoint go through
 * screenToCameraSpace, and WorldToScreenPoint works the other way.
 */
#include "engine/camera.h"

#include <cmath>

#include "core/live_list.h"
#include "engine/game_object.h"
#include "engine/screen.h"
#include "engine/transform.h"

namespace engine {

// The first match in list order wins; null when no listed camera carries the tag.
Camera* Camera::main() {
  for (Camera* c : liveList<Camera>().items())
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return liveList<Camera>().items(); }

void Camera::OnEnable() { joinLive(this); }
void Camera::OnDisable() { leaveLive(this); }
Camera::~Camera() { leaveLive(this); }

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Clamping the edges, not the width, cuts off what hangs outside: x 0.5 and width 0.75 on an 800
  // pixel screen give edges 0.5 and 1, so 400 pixels starting at 400.
  float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

// Screen pixels → camera-space point on the plane at distance z in front of the camera.
static Vector3 screenToCameraSpace(const Camera& cam, Vector2 screen, float z) {
  Rect r = cam.pixelRect();
  float nx = r.width > 0 ? (screen.x - r.x) / r.width * 2 - 1 : 0;
  float ny = r.height > 0 ? (screen.y - r.y) / r.height * 2 - 1 : 0;
  if (cam.orthographic) return {nx * cam.orthographicSize * cam.aspect(), ny * cam.orthographicSize, z};
  float t = std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad);
  return {nx * t * cam.aspect() * z, ny * t * z, z};
}

Ray Camera::ScreenPointToRay(Vector2 screenPx) const {
  const Transform* t = transform();
  Quaternion rot = t->rotation();
  Vector3 nearPoint = screenToCameraSpace(*this, screenPx, nearClipPlane);
  // Orthographic sight lines are parallel, so only the start moves with the pixel; in perspective
  // the near point, measured from the eye, is also the direction.
  Vector3 dir = orthographic ? Vector3::forward() : nearPoint.normalized();
  return {t->position() + rot * nearPoint, rot * dir};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Transform* t = transform();
  Vector3 p = Quaternion::Inverse(t->rotation()) * (world - t->position());
  Rect r = pixelRect();
  float nx, ny;
  if (orthographic) {
    nx = p.x / (orthographicSize * aspect());
    ny = p.y / orthographicSize;
  } else {
    float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // A point on the camera plane has no screen position; keep it finite and far off-screen.
    float z = std::fabs(p.z) > 1e-6f ? p.z : 1e-6f;
    nx = p.x / (z * tanHalf * aspect());
    ny = p.y / (z * tanHalf);
  }
  // z stays the depth along the view, negative behind the camera, and is what ScreenToWorldPoint
  // expects back.
  return {r.x + (nx + 1) * 0.5f * r.width, r.y + (ny + 1) * 0.5f * r.height, p.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  const Transform* t = transform();
  return t->position() + t->rotation() * screenToCameraSpace(*this, {screen.x, screen.y}, screen.z);
}

}  // namespace engine
