#include "game/bests/not_saved_notice.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/gui.h"
#include "engine/resources.h"
#include "engine/screen.h"
#include "engine/time.h"

using namespace engine;

void notSavedNotice::Start() { shownAt_ = Time::unscaledTime(); }

void notSavedNotice::OnGUI() {
  if (shownAt_ < 0) shownAt_ = Time::unscaledTime();
  if (Time::unscaledTime() - shownAt_ > kSeconds) {
    Destroy(gameObject());
    return;
  }
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  GUIStyle st;
  st.font = Resources::LoadFont("bold");
  st.fontSize = std::max(12, static_cast<int>(W / 60));
  st.alignment = TextAnchor::MiddleCenter;
  st.background = Resources::LoadTexture("menu/dim");
  // Low and centred: clear of the clock and its prompts above and of the ride buttons at the sides.
  GUI::Label(Rect{W * 0.3f, H * 0.86f, W * 0.4f, H * 0.05f}, kText, st);
}
