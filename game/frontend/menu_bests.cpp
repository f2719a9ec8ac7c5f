// The bests on the menu, drawn over its images only when the ride log keeps them: the best time and
// stars inside each unlocked level icon with a WATCH BEST button below it (V or the gamepad's Y
// on the focused icon does the same), and the ride stats under the settings overlay's box. A best
// ride that cannot be watched says why for 4 s and the menu stays.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/debug.h"
#include "engine/gui.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "game/bests/ride_log.h"
#include "game/frontend/menu_page.h"
#include "game/frontend/menu_parts.h"

using namespace engine;
using namespace menuParts;

// ---------------------------------------------------------------------------
// bests
// ---------------------------------------------------------------------------

namespace {
// Rect of a screen image in GUI pixels (origin top left).
Rect guiRect(const Rect& r) {
  const float H = static_cast<float>(Screen::height());
  return Rect{std::min(r.xMin(), r.xMax()), H - std::max(r.yMin(), r.yMax()), std::fabs(r.width),
              std::fabs(r.height)};
}
}  // namespace

void MenuPage::drawBests() {
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  if (!RideLog::keepsBests() || keyPage() != Page::Levels) return;
  const int first = 3 * (std::clamp(lvlcount, 1, 5) - 1) + 1;
  for (int n = first; n < first + 3; ++n) {
    ScreenImage* icon = ScreenImage::FindActive(levelIcon(n));
    if (!icon || icon->color.a < 0.25f || (n > 1 && unlockedLevels() < n)) continue;
    auto best = RideLog::bestOfLevel("TraxLevel-" + std::to_string(n));
    if (!best) continue;
    // Inside the icon's lower third: a veil, the time, and the stars under it.
    const Rect r = guiRect(icon->screenRect());
    const Rect band{r.x + r.width * 0.06f, r.y + r.height * 0.62f, r.width * 0.88f, r.height * 0.32f};
    GUI::DrawTexture(band, Resources::LoadTexture("menu/dim"));
    GUIStyle time;
    time.font = Resources::LoadFont("bold");
    time.fontSize = std::max(11, static_cast<int>(r.height * 0.13f));
    time.alignment = TextAnchor::MiddleCenter;
    GUI::Label(Rect{band.x, band.y, band.width, band.height * 0.55f}, RideLog::formatTime(best->hundredths),
               time);
    if (best->stars >= 1 && best->stars <= 5) {
      const float sh = band.height * 0.38f, sw = sh * 4;  // the pictures are 4:1
      GUI::DrawTexture(Rect{band.x + (band.width - sw) / 2, band.y + band.height * 0.56f, sw, sh},
                       Resources::LoadTexture("stars/" + std::to_string(best->stars)));
    }
    // Below the icon: watch the best ride.
    GUIStyle watch;
    watch.font = Resources::LoadFont("bold");
    watch.fontSize = std::max(11, static_cast<int>(r.height * 0.11f));
    watch.alignment = TextAnchor::MiddleCenter;
    watch.background = Resources::LoadTexture("menu/dim");
    const Rect button{r.x + r.width * 0.1f, r.y + r.height * 1.04f, r.width * 0.8f, r.height * 0.2f};
    if (GUI::Button(button, "WATCH BEST", watch)) watchBest(n);
  }
  if (!bestsMessage_.empty() && Time::unscaledTime() < bestsMessageUntil_) {
    GUIStyle say;
    say.font = Resources::LoadFont("bold");
    say.fontSize = std::max(12, static_cast<int>(W / 60));
    say.alignment = TextAnchor::MiddleCenter;
    GUI::Label(Rect{0, H * 0.8f, W, H * 0.06f}, bestsMessage_, say);
  }
}

void MenuPage::watchBest(int level) {
  const std::string name = "TraxLevel-" + std::to_string(level);
  auto replay = RideLog::bestReplay(name);
  Result<void> ok = replay ? RideLog::watch(replay.value(), false) : Result<void>(Error{replay.error()});
  if (!ok) {
    bestsMessage_ = ok.error();
    bestsMessageUntil_ = Time::unscaledTime() + 4;
    Debug::Log("menu: " + bestsMessage_);
    return;
  }
  Debug::Log("menu: watch the best ride of " + name);
  SceneManager::LoadScene(name);
}

void MenuPage::drawStats() {
  if (!RideLog::keepsBests() || !settingsOpen_) return;
  ScreenImage* box = ScreenImage::FindActive("Optionsbgbox");
  if (!box || box->color.a < 0.25f) return;
  const RideLog::Stats s = RideLog::stats();
  const Rect r = guiRect(box->screenRect());
  const float H = static_cast<float>(Screen::height());
  const float lineH = std::max(14.f, r.height * 0.065f);
  const float top = r.y + r.height + lineH * 0.4f;
  const Rect panel{r.x, top, r.width, std::min(lineH * 3.3f, H - top)};
  GUI::DrawTexture(panel, Resources::LoadTexture("menu/dim"));
  GUIStyle st;
  st.font = Resources::LoadFont("bold");
  st.fontSize = std::max(11, static_cast<int>(lineH * 0.62f));
  st.alignment = TextAnchor::MiddleCenter;
  char a[160], b[160];
  std::snprintf(a, sizeof a, "RIDES %d   CRASHES %d   FLIPS %d BACK, %d FRONT", s.rides, s.crashes,
                s.backFlips, s.frontFlips);
  const int secs = s.timeRiddenHundredths / 100;
  std::snprintf(b, sizeof b, "RIDDEN %d:%02d:%02d   DISTANCE %.1f KM", secs / 3600, (secs / 60) % 60,
                secs % 60, s.distanceMetres / 1000.0);
  GUI::Label(Rect{panel.x, panel.y + lineH * 0.3f, panel.width, lineH}, a, st);
  GUI::Label(Rect{panel.x, panel.y + lineH * 1.6f, panel.width, lineH}, b, st);
}
