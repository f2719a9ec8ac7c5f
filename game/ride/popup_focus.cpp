/*
 * Keeps one focused index into a button list that the caller passes in each time. The update
 * repairs the index before moving it, while focused and draw only read it, so the list must keep
 * its order between calls.
 */
#include "game/ride/popup_focus.h"

#include "engine/game_object.h"
#include "game/services/ad_overlay.h"

using namespace engine;

namespace {
// A button faded below a quarter opacity counts as absent, even while enabled.
bool live(const ScreenImage* b) { return b && b->isActiveAndEnabled() && b->color.a >= 0.25f; }
}  // namespace

void PopupFocus::update(const std::vector<ScreenImage*>& buttons) {
  const Vector2 dir = keys_.direction();
  if (buttons.empty()) return;
  if (index_ < 0 || index_ >= static_cast<int>(buttons.size())) index_ = 0;
  // The focused button gone (hidden, or not in the scene): the first one that is there.
  if (!live(buttons[static_cast<size_t>(index_)]))
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
      if (live(buttons[static_cast<size_t>(i)])) {
        index_ = i;
        break;
      }
  if (dir.x == 0 && dir.y == 0) return;
  std::vector<Rect> rects;
  std::vector<bool> usable;
  for (ScreenImage* b : buttons) {
    // A null button gets an empty rectangle marked unusable, which keeps both lists aligned with
    // the button indexes.
    rects.push_back(b ? b->screenRect() : Rect{});
    usable.push_back(live(b));
  }
  index_ = focusFrame::step(rects, index_, dir, usable);
}

ScreenImage* PopupFocus::focused(const std::vector<ScreenImage*>& buttons) const {
  if (index_ < 0 || index_ >= static_cast<int>(buttons.size())) return nullptr;
  ScreenImage* b = buttons[static_cast<size_t>(index_)];
  return live(b) ? b : nullptr;
}

void PopupFocus::draw(const std::vector<ScreenImage*>& buttons) const {
  if (AdOverlay::showing()) return;
  if (ScreenImage* b = focused(buttons)) focusFrame::draw(b->screenRect());
}
