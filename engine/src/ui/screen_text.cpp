// ScreenText: placement, text box names and draw order.

#include "engine/screen_text.h"

#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "ui/screen_elements.h"

namespace engine {
using namespace ui;

// Places texts on the screen, turns their anchor and alignment names into enum values and lists
// them by depth. The position's x and y are screen fractions, to which pixelOffset adds pixels,
// and its z only orders the drawing. Enabling and disabling keep the live list behind ActiveSorted
// up to date.
Vector2 ScreenText::screenPosition() const {
  const Vector3 p = transform()->position();
  return {p.x * screenW() + pixelOffset.x, p.y * screenH() + pixelOffset.y};
}

TextAnchor ScreenText::anchorValue() const {
  if (auto a = parseTextAnchor(anchor)) return *a;
  if (!warnedAnchor_)
    Debug::LogWarning("ScreenText on \"" + gameObject()->name + "\": unknown anchor \"" + anchor +
                      "\", using UpperLeft");
  // The flag is not cleared here when the name changes, so a second bad name falls back silently.
  warnedAnchor_ = true;
  return TextAnchor::UpperLeft;
}

TextAlignment ScreenText::alignmentValue() const {
  if (auto a = parseTextAlignment(alignment)) return *a;
  if (!warnedAlignment_)
    Debug::LogWarning("ScreenText on \"" + gameObject()->name + "\": unknown alignment \"" + alignment +
                      "\", using Left");
  warnedAlignment_ = true;
  return TextAlignment::Left;
}

float ScreenText::depth() const { return transform()->position().z; }

std::vector<ScreenText*> ScreenText::ActiveSorted() { return sortedBackToFront<ScreenText>(); }

void ScreenText::OnEnable() { joinLive(this); }
void ScreenText::OnDisable() { leaveLive(this); }
void ScreenText::OnDestroy() { leaveLive(this); }

}  // namespace engine
