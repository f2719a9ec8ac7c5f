/*
 * Draws a frame of four textured bars around a rectangle and finds which rectangle the focus moves
 * to next. Keys::direction() yields the unit step that step() takes, and step() answers an index
 * into the list it was given. Both work with y upwards; draw() alone flips to the GUI's downward
 * y. Only Keys holds state, the stick's last position.
 */
#include "game/state/focus_frame.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/gui.h"
#include "engine/input.h"
#include "engine/resources.h"
#include "engine/screen.h"

using namespace engine;

namespace focusFrame {

void draw(Rect r) {
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  const float t = std::max(3.f, 5 * W / 1280);
  const float x0 = std::min(r.xMin(), r.xMax()) - t, x1 = std::max(r.xMin(), r.xMax()) + t;
  // On a 1280 x 720 screen t is 5, so a rectangle from y 100 to 160 gets top 555 and bottom 625.
  const float top = H - std::max(r.yMin(), r.yMax()) - t, bottom = H - std::min(r.yMin(), r.yMax()) + t;
  auto bar = Resources::LoadTexture("menu/focus");
  GUI::DrawTexture(Rect{x0, top, x1 - x0, t}, bar);
  GUI::DrawTexture(Rect{x0, bottom - t, x1 - x0, t}, bar);
  GUI::DrawTexture(Rect{x0, top, t, bottom - top}, bar);
  GUI::DrawTexture(Rect{x1 - t, top, t, bottom - top}, bar);
}

int step(const std::vector<Rect>& rects, int from, Vector2 dir, const std::vector<bool>& usable) {
  // An empty list ends here too, since no index is in range.
  if (from < 0 || from >= static_cast<int>(rects.size())) return from;
  const Vector2 o = rects[static_cast<size_t>(from)].center();
  int best = from;
  float bestScore = std::numeric_limits<float>::max();
  for (int i = 0; i < static_cast<int>(rects.size()); ++i) {
    // A non-empty usable must be as long as rects, because it is indexed without a check.
    if (i == from || (!usable.empty() && !usable[static_cast<size_t>(i)])) continue;
    const Vector2 d = rects[static_cast<size_t>(i)].center() - o;
    const float along = d.x * dir.x + d.y * dir.y;
    if (along < 1) continue;
    // Sideways distance counts double, so a button straight ahead wins over a nearer one aside.
    const float score = along + 2 * std::fabs(d.x * dir.y - d.y * dir.x);
    // Moving right, an offset of (100, 0) scores 100 and (60, 30) scores 60 + 2 × 30 = 120, so the
    // first wins. On a tie the lower index stays.
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

Vector2 Keys::direction() {
  static constexpr const char* kArrowKeys[] = {"Left", "Right", "Up", "Down", "A", "D", "W", "S"};
  bool arrowHeld = false;
  for (const char* k : kArrowKeys) arrowHeld = arrowHeld || Input::GetKey(k);
  const float ax = Input::GetAxis("Horizontal"), ay = Input::GetAxis("Vertical");
  Vector2 dir{0, 0};
  if (Input::GetKeyDown("Left") || Input::GetKeyDown("GamepadLeft")) dir = {-1, 0};
  if (Input::GetKeyDown("Right") || Input::GetKeyDown("GamepadRight")) dir = {1, 0};
  if (Input::GetKeyDown("Up") || Input::GetKeyDown("GamepadUp")) dir = {0, 1};
  if (Input::GetKeyDown("Down") || Input::GetKeyDown("GamepadDown")) dir = {0, -1};
  // The axes follow the arrow keys too: they count as the stick only while no arrow key is held.
  if (!arrowHeld) {
    // Only the frame that crosses 0.5 counts: 0.3 then 0.7 moves once, and holding 0.7 does
    // nothing more. Later tests overwrite earlier ones, so a diagonal push moves vertically.
    if (std::fabs(ax) > 0.5f && std::fabs(stickX_) <= 0.5f) dir = {ax > 0 ? 1.f : -1.f, 0};
    if (std::fabs(ay) > 0.5f && std::fabs(stickY_) <= 0.5f) dir = {0, ay > 0 ? 1.f : -1.f};
  }
  stickX_ = arrowHeld ? 0 : ax;
  stickY_ = arrowHeld ? 0 : ay;
  return dir;
}

void Keys::settle() {
  stickX_ = Input::GetAxis("Horizontal");
  stickY_ = Input::GetAxis("Vertical");
}

}  // namespace focusFrame
