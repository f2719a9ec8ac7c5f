// ScreenImage: placement, hit test and draw order.

#include "engine/screen_image.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "ui/screen_elements.h"

namespace engine {
using namespace ui;

// Places images on the screen, tests points against them and lists them by depth. Transform
// position and scale are fractions of the screen while pixelInset is in pixels, and screenRect
// combines the two for the hit tests. The enable, disable and destroy callbacks maintain the live
// list that sorting and lookup by name read.
Rect ScreenImage::screenRect() const { return screenRect(screenW(), screenH()); }

Rect ScreenImage::screenRect(float width, float height) const {
  const Transform* t = transform();
  const Vector3 anchor = t->position();
  const Vector3 scale = t->localScale();
  // Scale grows the rectangle around its centre: at width 800, position 0.5, inset x -50 and width
  // 100, a scale of 0.25 adds 200, giving x 250 and width 300.
  const float growW = scale.x * width, growH = scale.y * height;
  return {anchor.x * width + pixelInset.x - growW / 2, anchor.y * height + pixelInset.y - growH / 2,
          pixelInset.width + growW, pixelInset.height + growH};
}

bool ScreenImage::HitTest(Vector2 screenPoint) const {
  return isActiveAndEnabled() && screenRect().Contains(screenPoint);
}

Color ScreenImage::drawColor() const {
  // Channels are doubled, so 0.5 is already full: 0.25 gives 0.5 and 0.8 gives 1.
  return {Mathf::Clamp01(color.r * 2), Mathf::Clamp01(color.g * 2), Mathf::Clamp01(color.b * 2),
          Mathf::Clamp01(color.a * 2)};
}

float ScreenImage::depth() const { return transform()->position().z; }

std::vector<ScreenImage*> ScreenImage::ActiveSorted() { return sortedBackToFront<ScreenImage>(); }

ScreenImage* ScreenImage::TopmostAt(Vector2 screenPoint) {
  auto sorted = ActiveSorted();
  // Walks from the greatest depth down, so the image drawn last wins.
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it)
    if ((*it)->screenRect().Contains(screenPoint)) return *it;
  return nullptr;
}

ScreenImage* ScreenImage::FindActive(std::string_view objectName) {
  for (ScreenImage* e : liveList<ScreenImage>().items())
    if (e->isActiveAndEnabled() && e->gameObject()->name == objectName) return e;
  return nullptr;
}

void ScreenImage::OnEnable() { joinLive(this); }
void ScreenImage::OnDisable() { leaveLive(this); }
void ScreenImage::OnDestroy() { leaveLive(this); }

}  // namespace engine
