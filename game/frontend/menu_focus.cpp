// Keys and the gamepad on the menu. They never bypass the tap table: a focus moves between the
// buttons of the page that answers (nearest along the arrow's direction; the bike page by rows), and
// Enter taps the focused button's centre. Between pages no page answers, so Enter is kept for the
// page that comes. Escape on the main page opens the quit question, a modal card drawn here too.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/resources.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "game/frontend/menu_page.h"
#include "game/frontend/menu_parts.h"
#include "game/services/ad_overlay.h"
#include "game/state/focus_frame.h"
#include "game/state/screen_keys.h"

using namespace engine;
using namespace menuParts;

// ---------------------------------------------------------------------------
// keys and focus
// ---------------------------------------------------------------------------

void MenuPage::Update() {
  if (askingToQuit_) {
    quitQuestionKeys();
    return;
  }
  if (Input::pointerDown()) {
    // The player took the mouse or a finger: keys kept for later are theirs no more.
    confirmKept_ = false;
    nextLevel_ = 0;
    clickcontrol(Input::pointerPosition());
  }
  keys();
}

MenuPage::Page MenuPage::keyPage() const {
  if (settingsOpen_) return Page::Settings;
  if (upgradeactive) return Page::Bikes;
  if (lvlselectionactive) return Page::Levels;
  if (menuactive) return Page::Main;
  return Page::None;
}

std::vector<std::string> MenuPage::focusCandidates(Page p) const {
  std::vector<std::string> out;
  const std::string muteName = Mutetex ? Mutetex->name : std::string();
  switch (p) {
    case Page::Main:
      out = {"Menubtn", "settingbtn", "mgbtn", "Menuquitbtn"};
      break;
    case Page::Levels:
      out = {"Lvlselectionleftarow", "Lvlselectionrightarow", "Lvlselectionoptionsbtn", "Lvlselectionmgbtn"};
      for (int i = 1; i <= 3; ++i) out.push_back(levelIcon(3 * (std::clamp(lvlcount, 1, 5) - 1) + i));
      break;
    case Page::Bikes:
      out = {"Ugprevbtn", "Ugplaybtn", "Ugnextbtn", "Ugbackbtn", "Ugmgbtn"};
      break;
    case Page::Settings:
      return {"Optionssoundbtn", "Optionsmgdbtn", "Optionsoptionsbtn", "Optionsclosebtn"};
    case Page::None:
      return {};
  }
  if (!muteName.empty()) out.push_back(muteName);
  return out;
}

// A button can take the focus when it is on screen and neither hidden nor dimmed (a locked level
// shows its lock picture at full alpha, so it counts as dimmed too).
bool MenuPage::focusable(const std::string& objName) const {
  ScreenImage* img = ScreenImage::FindActive(objName);
  if (!img || img->color.a < 0.25f) return false;
  const Rect r = img->screenRect();
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  const Vector2 c = r.center();
  if (std::fabs(r.width) < 1 || std::fabs(r.height) < 1 || c.x < 0 || c.x > W || c.y < 0 || c.y > H)
    return false;
  if (objName.rfind("Lvlselectionlvl", 0) == 0) {
    const int n = std::atoi(objName.c_str() + 15);
    if (n > 1 && unlockedLevels() < n) return false;
  }
  return true;
}

std::string MenuPage::focusedButton() const {
  if (focusSlot_ >= 0) return levelIcon(3 * (std::clamp(lvlcount, 1, 5) - 1) + focusSlot_ + 1);
  return focus_;
}

void MenuPage::focusDefault(Page p) {
  seenLvlcount_ = lvlcount;
  seenBikecount_ = bikecount;
  focusSlot_ = -1;
  focus_.clear();
  switch (p) {
    case Page::Main:
      focus_ = "Menubtn";
      break;
    case Page::Levels: {
      const int first = 3 * (std::clamp(lvlcount, 1, 5) - 1) + 1;
      for (int i = 0; i < 3; ++i)
        if (first + i == 1 || unlockedLevels() >= first + i) {
          focusSlot_ = i;
          return;
        }
      focus_ = lvlcount < 5 ? "Lvlselectionrightarow" : "Lvlselectionleftarow";
      break;
    }
    case Page::Bikes:
      focus_ = bikeUnlockedByKey(bikecount) ? "Ugplaybtn" : bikecount < 8 ? "Ugnextbtn" : "Ugprevbtn";
      break;
    case Page::Settings:
      focus_ = "Optionsclosebtn";
      break;
    case Page::None:
      break;
  }
}

namespace {
// The bike page's two rows as Left and Right run through them: the bike's own buttons, then BACK and
// MORE GAMES below. MORE GAMES is last: only Right from BACK reaches it.
const std::vector<std::vector<std::string>> kBikeRows = {{"Ugprevbtn", "Ugnextbtn", "Ugplaybtn"},
                                                         {"Ugbackbtn", "Ugmgbtn"}};
}  // namespace

// The next button of `from`'s row of the bike page that can hold the focus (`step` +1 or −1), or ""
// when none is left that way; from the mute image, Right enters the upper row at its start.
std::string MenuPage::bikeStep(const std::string& from, int step) const {
  for (const auto& row : kBikeRows) {
    const int n = static_cast<int>(row.size());
    for (int i = 0; i < n; ++i) {
      if (row[static_cast<size_t>(i)] != from) continue;
      for (int k = i + step; k >= 0 && k < n; k += step)
        if (focusable(row[static_cast<size_t>(k)])) return row[static_cast<size_t>(k)];
      return {};
    }
  }
  if (step > 0)
    for (const std::string& c : kBikeRows.front())
      if (focusable(c)) return c;
  return {};
}

void MenuPage::moveFocus(Vector2 dir) {
  const std::string current = focusedButton();
  ScreenImage* from = ScreenImage::FindActive(current);
  if (!from) return;
  if (focusPage_ == Page::Bikes && dir.x != 0) {
    if (std::string next = bikeStep(current, dir.x > 0 ? 1 : -1); !next.empty()) setFocus(next);
    return;
  }
  const Vector2 o = from->screenRect().center();
  std::string best;
  float bestScore = std::numeric_limits<float>::max();
  for (const std::string& c : focusCandidates(focusPage_)) {
    if (c == current || !focusable(c)) continue;
    if (focusPage_ == Page::Bikes && c == "Ugmgbtn") continue;  // reached only by Right from BACK
    const Vector2 d = ScreenImage::FindActive(c)->screenRect().center() - o;
    const float along = d.x * dir.x + d.y * dir.y;
    if (along < 1) continue;
    const float across = std::fabs(d.x * dir.y - d.y * dir.x);
    const float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = c;
    }
  }
  if (!best.empty()) setFocus(best);
}

void MenuPage::setFocus(const std::string& objName) {
  focusSlot_ = -1;
  focus_ = objName;
  if (objName.rfind("Lvlselectionlvl", 0) == 0) {
    focusSlot_ = (std::atoi(objName.c_str() + 15) - 1) % 3;
    focus_.clear();
  }
}

void MenuPage::press(const std::string& objName) {
  ScreenImage* img = ScreenImage::FindActive(objName);
  if (!img) {
    Debug::Log(std::string(kWho) + ": no screen image \"" + objName + "\" for the key");
    return;
  }
  clickcontrol(img->screenRect().center());
}

void MenuPage::keys() {
  const Page page = keyPage();
  if (page != focusPage_) {
    focusPage_ = page;
    focusDefault(page);
  }
  if (page != Page::Levels) nextLevel_ = 0;  // the level page was left before the focus got there
  // No page answers between two pages (the bike page's entrance, the back to the main page), nor the
  // settings overlay in its first 2 s: Enter then is kept for the page that comes.
  const bool entering = page == Page::None || (page == Page::Settings && !settingsactive);
  if (entering || (page == Page::Levels && nextLevel_ > 0)) {
    if (screenKeys::confirm()) confirmKept_ = true;
    if (screenKeys::back()) confirmKept_ = false;
  }
  if (page == Page::None) return;
  // A page or bike change can take the focused button away (a locked icon, an arrow dimmed at the
  // end): once the count has changed, the focus goes to the nearest button that can hold it.
  const std::string now = focusedButton();
  const bool locked = now.rfind("Lvlselectionlvl", 0) == 0 && std::atoi(now.c_str() + 15) > 1 &&
                      unlockedLevels() < std::atoi(now.c_str() + 15);
  if ((lvlcount != seenLvlcount_ || bikecount != seenBikecount_ || locked) && !focusable(now)) {
    if (ScreenImage* from = ScreenImage::FindActive(now)) {
      const Vector2 o = from->screenRect().center();
      std::string best;
      float bestD = std::numeric_limits<float>::max();
      for (const std::string& c : focusCandidates(page)) {
        if (!focusable(c) || (page == Page::Bikes && c == "Ugmgbtn")) continue;
        const Vector2 d = ScreenImage::FindActive(c)->screenRect().center() - o;
        if (d.x * d.x + d.y * d.y < bestD) {
          bestD = d.x * d.x + d.y * d.y;
          best = c;
        }
      }
      if (!best.empty()) setFocus(best);
    }
  }
  seenLvlcount_ = lvlcount;
  seenBikecount_ = bikecount;

  const Vector2 dir = focusKeys_.direction();
  if (dir.x != 0 || dir.y != 0) {
    nextLevel_ = 0;  // the player steers the focus themselves
    moveFocus(dir);
  }
  if (page == Page::Levels && nextLevel_ > 0) moveToNextLevel();
  if (entering || (page == Page::Levels && nextLevel_ > 0 && !screenKeys::back())) return;
  if (confirmKept_) {
    confirmKept_ = false;
    press(focusedButton());
    return;
  }

  if (page == Page::Levels && focusSlot_ >= 0 && lvliconbtnactive &&
      (Input::GetKeyDown("V") || Input::GetKeyDown("GamepadY")))
    watchBest(3 * (std::clamp(lvlcount, 1, 5) - 1) + focusSlot_ + 1);

  if (screenKeys::confirm()) {
    press(focusedButton());
  } else if (screenKeys::back()) {
    switch (page) {
      case Page::Main:
        askingToQuit_ = true;
        quitFocusOnQuit_ = false;
        break;
      case Page::Levels:
        press("Lvlselectionoptionsbtn");
        break;
      case Page::Bikes:
        press("Ugbackbtn");
        break;
      case Page::Settings:
        press("Optionsclosebtn");
        break;
      case Page::None:
        break;
    }
  }
}

// Once the level page has come in: the right arrow's own page turn until the next level's page shows
// (each turn takes 1.2 s), then the focus on its icon.
void MenuPage::moveToNextLevel() {
  if (Time::time() < levelEntranceEnds_ || !lvliconbtnactive) return;
  if (pageOf(nextLevel_) > lvlcount) {
    levelPageForward();
    return;
  }
  setFocus(levelIcon(nextLevel_));
  nextLevel_ = 0;
}

void MenuPage::quitQuestionKeys() {
  if (Input::GetKeyDown("Left") || Input::GetKeyDown("Right") || Input::GetKeyDown("GamepadLeft") ||
      Input::GetKeyDown("GamepadRight"))
    quitFocusOnQuit_ = !quitFocusOnQuit_;
  if (screenKeys::confirm()) {
    if (quitFocusOnQuit_) {
      Debug::Log("menu: quit");
      Application::Quit();
    }
    askingToQuit_ = false;
  } else if (screenKeys::back()) {
    askingToQuit_ = false;
  }
}

// ---------------------------------------------------------------------------
// drawing
// ---------------------------------------------------------------------------

void MenuPage::OnGUI() {
  // A promotional card covers the whole screen: no focus frame, question or best time over it.
  if (AdOverlay::showing()) return;
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  const float unit = cappedPageScale(Screen::width(), Screen::height());  // the images' own scale
  if (askingToQuit_) {
    // A modal card: the whole screen veiled, the question and two answers.
    GUI::DrawTexture(Rect{0, 0, W, H}, Resources::LoadTexture("menu/dim"));
    const float cw = std::min(640 * unit, W * 0.9f), ch = cw * 300 / 640;
    const Rect card{(W - cw) / 2, (H - ch) / 2, cw, ch};
    GUI::DrawTexture(card, Resources::LoadTexture("menu/quit_panel"));
    const float bw = cw * 0.36f, bh = bw * 110 / 300, by = card.y + ch * 0.56f;
    const Rect quitRect{card.x + cw * 0.1f, by, bw, bh}, stayRect{card.x + cw * 0.54f, by, bw, bh};
    GUIStyle plain;
    if (GUI::Button(quitRect, Resources::LoadTexture("buttons/quit_yes"), plain)) {
      Debug::Log("menu: quit");
      Application::Quit();
    }
    if (GUI::Button(stayRect, Resources::LoadTexture("buttons/quit_no"), plain)) askingToQuit_ = false;
    const Rect f = quitFocusOnQuit_ ? quitRect : stayRect;
    focusFrame::draw(Rect{f.x, H - f.y - f.height, f.width, f.height});
    return;
  }
  drawBests();
  drawStats();
  if (focusPage_ == Page::None || nextLevel_ > 0) return;
  const std::string f = focusedButton();
  if (!focusable(f)) return;
  focusFrame::draw(ScreenImage::FindActive(f)->screenRect());
}
