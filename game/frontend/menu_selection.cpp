// The level page's pages of three icons and the bike page's one bike at a time. Both change in two
// steps: an operation fades the old set out and the new one in, and a timed call at the end moves
// the count and lets the arrows answer again. The lock display follows two rules, forward (the next
// bike) and backward (the previous one), which differ for bike 2.

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "engine/debug.h"
#include "engine/player_prefs.h"
#include "engine/tween.h"
#include "game/audio/bike_sel_sound.h"
#include "game/frontend/menu_page.h"
#include "game/frontend/menu_parts.h"
#include "game/state/game_enums.h"

using namespace engine;
using namespace menuParts;

namespace {

// The bikes' saved keys, the level counts at which the lock display shows them as reachable,
// and their pictures; index 0 is bike 1.
struct BikeRow {
  // The row holds the address of the key string, so the text is read only when a check runs. The
  // null for bike 1 must never be dereferenced; bikeUnlockedByKey answers for bike 1 before it
  // looks here.
  const std::string* key;  // null for bike 1
  // For bikes 3 to 8 the count is one more than the number in the hint picture's name: bike 3
  // needs 6 and its hint says 5th.
  int count;
  const char* details;
  const char* hint;
};
// Bike k sits at index k - 1 here and in kModels, so both tables must keep the same order and
// length.
const std::array<BikeRow, 8> kBikes = {{
    {nullptr, 0, "Details/BD01", ""},
    {&GameEnums::Bike2UnLocked, 3, "Details/BD02", "Details/SHARE ON FB UNLK"},
    {&GameEnums::Bike3UnLocked, 6, "Details/BD03", "Details/5th LEVEL UNLOCk"},
    {&GameEnums::Bike4UnLocked, 8, "Details/BD04", "Details/7th LEVEL UNLOCk"},
    {&GameEnums::Bike5UnLocked, 9, "Details/BD05", "Details/8th LEVEL UNLOCk"},
    {&GameEnums::Bike6UnLocked, 10, "Details/BD06", "Details/9th LEVEL UNLOCk"},
    {&GameEnums::Bike7UnLocked, 12, "Details/BD07", "Details/11th LEVEL UNLOCk"},
    {&GameEnums::Bike8UnLocked, 14, "Details/BD08", "Details/13thLEVEL UNLOCK"},
}};

const std::array<MenuPage::ObjRef MenuPage::*, 8> kModels = {
    &MenuPage::ugbike1, &MenuPage::ugbike2, &MenuPage::ugbike3, &MenuPage::ugbike4,
    &MenuPage::ugbike5, &MenuPage::ugbike6, &MenuPage::ugbike7, &MenuPage::ugbike8};

// Bike 1 answers false here, because it is never reached by going forward. With 8 unlocked levels,
// bikes 2 to 4 answer true and bike 5, which needs 9, answers false.
bool shownUnlockedForward(int k) {
  return k >= 2 && k <= 8 && unlockedLevels() >= kBikes[static_cast<size_t>(k - 1)].count;
}

}  // namespace

bool menuParts::shownUnlockedBackward(int k) {
  if (k == 1) return true;
  // With 5 unlocked levels and no "true" under bike 2's key, bike 2 shows as unlocked when reached
  // from bike 1 and as locked when reached from bike 3.
  return k == 2 ? bikeUnlockedByKey(2) : shownUnlockedForward(k);
}

bool bikeUnlockedByKey(int k) {
  if (k == 1) return true;
  // The range check must come before the table lookup, which has no check of its own.
  if (k < 1 || k > 8) return false;
  return PlayerPrefs::GetString(*kBikes[static_cast<size_t>(k - 1)].key) == "true";
}

// ---------------------------------------------------------------------------
// level and bike selection
// ---------------------------------------------------------------------------

void MenuPage::lvlsunloak() {
  // Level 1 has no lock picture, so the loop starts at 2 and leaves its icon alone.
  for (int n = 2; n <= 15; ++n) {
    // Two digits and the terminator fill the buffer exactly. Only the open picture pads its
    // number: level 4 uses "LEVELS/04" when open and "LEVELS/LOCK4" when locked.
    char two[3];
    std::snprintf(two, sizeof two, "%02d", n);
    setTexture(levelIcon(n),
               unlockedLevels() < n ? "LEVELS/LOCK" + std::to_string(n) : std::string("LEVELS/") + two);
  }
}

void MenuPage::lvl1to15in() {
  struct PageArrows {
    float leftAlpha, leftDelay, rightAlpha, rightDelay;
  };
  // One row per page. The 0.1 alphas dim the arrow that leads nowhere: left on page 1, right on
  // page 5.
  static constexpr PageArrows kArrows[] = {{0.1f, 1.7f, 0.5f, 1.7f},
                                           {0.5f, 1.3f, 0.5f, 1.7f},
                                           {0.5f, 1.7f, 0.5f, 1.7f},
                                           {0.5f, 1.7f, 0.5f, 0.5f},
                                           {0.5f, 1.7f, 0.1f, 0.3f}};
  const int p = std::clamp(lvlcount, 1, 5);
  const PageArrows& a = kArrows[p - 1];
  fade("Lvlselectionleftarow", a.leftAlpha, 0.6f, a.leftDelay, "easeInOutBounce");
  fade("Lvlselectionrightarow", a.rightAlpha, 0.6f, a.rightDelay, "easeInOutBounce");
  // The middle icon starts last. On page 3 the icons are 7, 8 and 9, starting at 1.2, 1.4 and 1.3
  // s.
  const float delays[] = {1.2f, 1.4f, 1.3f};
  for (int i = 0; i < 3; ++i) fade(levelIcon(3 * (p - 1) + i + 1), 0.5f, 0.7f, delays[i], "easeInOutBounce");
}

void MenuPage::lvl1to15out() {
  // Fades every icon rather than one page's three, so it does not depend on lvlcount.
  for (int n = 1; n <= 15; ++n) fade(levelIcon(n), 0, 0.4f, 0, "easeInOutBounce");
}

void MenuPage::levelPageForward() {
  // Expects a page from 1 to 4, since the next page's icons are computed from p without a clamp.
  const int p = lvlcount;
  if (bikeSelSound* s = bikeSelSound::mee.get()) s->playLevelSound();
  lvliconbtnactive = false;
  // The slowest icon finishes at 0.4 + 0.7 = 1.1 s, so the count moves just after the fades end.
  // Until then lvlcount still names the old page. The string must match a method name registered
  // for MenuPage.
  Invoke("lvlcountincrease", 1.2f);
  setTexture("Lvldots", "Dots/dot" + std::to_string(p + 1));
  if (p == 1) fade("Lvlselectionleftarow", 0.5f, 0.6f, 0, "easeInOutBounce");
  if (p == 4) fade("Lvlselectionrightarow", 0.1f, 0.6f, 0, "easeInOutBounce");
  const float outDelays[] = {0, 0.05f, 0}, inDelays[] = {0.3f, 0.4f, 0.3f};
  // Going from page 2 to 3 fades out icons 4 to 6 here and fades in 7 to 9 below.
  for (int i = 0; i < 3; ++i) fade(levelIcon(3 * (p - 1) + i + 1), 0, 0.4f, outDelays[i], "easeInOutBounce");
  for (int i = 0; i < 3; ++i) fade(levelIcon(3 * p + i + 1), 0.5f, 0.7f, inDelays[i], "easeInOutBounce");
}

void MenuPage::levelPageBack() {
  const int p = lvlcount;
  if (bikeSelSound* s = bikeSelSound::mee.get()) s->playLevelSound();
  // On page 1 the press still makes its sound, but nothing moves and the arrows stay active.
  if (p < 2) return;
  lvliconbtnactive = false;
  Invoke("lvlcountdecrease", 1.2f);
  setTexture("Lvldots", "Dots/dot" + std::to_string(p - 1));
  if (p == 2) fade("Lvlselectionleftarow", 0.1f, 0.6f, 0, "easeInOutBounce");
  if (p == 5) fade("Lvlselectionrightarow", 0.5f, 0.6f, 0, "easeInOutBounce");
  const float outDelays[] = {0, 0.05f, 0}, inDelays[] = {0.3f, 0.4f, 0.3f};
  for (int i = 0; i < 3; ++i) fade(levelIcon(3 * (p - 1) + i + 1), 0, 0.4f, outDelays[i], "easeInOutBounce");
  for (int i = 0; i < 3; ++i)
    fade(levelIcon(3 * (p - 2) + i + 1), 0.5f, 0.7f, inDelays[i], "easeInOutBounce");
}

void MenuPage::lvlcountincrease() {
  lvliconbtnactive = true;
  ++lvlcount;
  Debug::Log(std::to_string(lvlcount) + "lvlcount++++");
  CancelInvoke("lvlcountincrease");
}

void MenuPage::lvlcountdecrease() {
  lvliconbtnactive = true;
  --lvlcount;
  Debug::Log(std::to_string(lvlcount) + "lvlcount-----");
  CancelInvoke("lvlcountdecrease");
}

void MenuPage::lockDisplay(int bike, bool unlocked) {
  if (unlocked) {
    fade("Ugbiketounlock", 0, 0.6f, 0, "easeInOutBounce");
    fade("Ugplaybtn", 0.5f, 0.6f, 0, "easeInOutBounce");
    return;
  }
  fade("Ugplaybtn", 0.1f, 0.6f, 0, "easeInOutBounce");
  // The hint is first brought to zero within 0.01 s, then fades in after a delay longer than that,
  // so the new picture appears from nothing even if the old hint was visible.
  fade("Ugbiketounlock", 0, 0.01f, 0, "easeInOutBounce");
  fade("Ugbiketounlock", 0.5f, 0.6f, bike == 2 ? 0.05f : 0.1f, "easeInOutBounce");
  setTexture("Ugbiketounlock", kBikes[static_cast<size_t>(std::clamp(bike, 1, 8) - 1)].hint);
}

void MenuPage::forbikeunloak() {
  // Counts from the bike being left, so this must run before bikecountincrese moves bikecount. At
  // bike 8 there is no next one and the display stays as it is.
  const int k = bikecount + 1;
  if (k < 2 || k > 8) return;
  lockDisplay(k, shownUnlockedForward(k));
}

void MenuPage::forbikeunloakpre() {
  const int k = bikecount - 1;
  if (k < 1 || k > 7) return;
  lockDisplay(k, shownUnlockedBackward(k));
}

void MenuPage::nextBike() {
  // Timeline in seconds: slide out until 0.24, jump to x -12, swap models at 0.3, slide in from
  // 0.55 to 0.85, move the count at 1. Changing one delay can expose the swap or make a step read
  // the wrong bikecount.
  Invoke("bikecountincrese", 1);
  bikecountactive = false;
  row("Bikes", Tween::MoveTo, {.x = 24, .time = 0.24f, .easetype = "easeOutExpo"});
  row("Bikes", Tween::MoveTo, {.x = -12, .time = 0.001f, .delay = 0.24f, .easetype = "easeOutExpo"});
  Invoke("nextpress", 0.25f);
  Invoke("bikesin", 0.3f);
  forbikeunloak();
  if (bikeSelSound* s = bikeSelSound::mee.get()) s->playBikeSound();
}

void MenuPage::previousBike() {
  Invoke("bikecountdecrz", 1);
  bikecountactive = false;
  row("Bikes", Tween::MoveTo, {.x = -12, .time = 0.24f, .easetype = "easeOutExpo"});
  // Unlike nextBike, the lock display and the sound wait for prevclicked at 0.25 s, which swaps
  // the models and then starts the slide back in.
  Invoke("prevclicked", 0.25f);
}

void MenuPage::nextpress() {
  // Shared by both directions; its own 0.3 s delay adds to the time at which it was invoked.
  row("Bikes", Tween::MoveTo, {.x = 2, .time = 0.3f, .delay = 0.3f, .easetype = "easeOutExpo"});
  Invoke("callfalse", 0.5f);
}

void MenuPage::bikesin() {
  // bikecount is still the bike being left, so index c - 1 is the old model and index c the new
  // one. From bike 7 this shows bike 8 and dims the next button.
  const int c = bikecount;
  if (c < 1 || c > 7) return;
  setActive(this->*kModels[static_cast<size_t>(c - 1)], false);
  setActive(this->*kModels[static_cast<size_t>(c)], true);
  fade("Ugprevbtn", 0.5f, 0.6f, 0, "easeInOutBounce");
  fade("Ugnextbtn", c + 1 == 8 ? 0.1f : 0.5f, 0.6f, 0, "easeInOutBounce");
  setTexture("Ugbikedetails", kBikes[static_cast<size_t>(c)].details);
}

void MenuPage::prevclicked() {
  const int c = bikecount;
  if (c < 2 || c > 8) return;
  forbikeunloakpre();
  // Here index c - 2 is the new model and c - 1 the old one: from bike 2, index 0 comes on and
  // index 1 goes off.
  setActive(this->*kModels[static_cast<size_t>(c - 2)], true);
  setActive(this->*kModels[static_cast<size_t>(c - 1)], false);
  Invoke("nextpress", 0.2f);
  // Only the ends need button changes: arriving at bike 1 dims the previous button, and leaving
  // bike 8 restores the next one.
  if (c == 2) {
    fade("Ugprevbtn", 0.1f, 0.6f, 0, "easeInOutBounce");
    fade("Ugnextbtn", 0.5f, 0.6f, 0, "easeInOutBounce");
  }
  if (c == 8) {
    fade("Ugprevbtn", 0.5f, 0.6f, 0, "easeInOutBounce");
    fade("Ugnextbtn", 0.5f, 0.6f, 0, "easeInOutBounce");
  }
  setTexture("Ugbikedetails", kBikes[static_cast<size_t>(c - 2)].details);
  if (bikeSelSound* s = bikeSelSound::mee.get()) s->playBikeSound();
}

void MenuPage::bikecountincrese() {
  // Runs last in a change, because the earlier steps all work out their bikes from the old count.
  bikecountactive = true;
  ++bikecount;
  Debug::Log(std::to_string(bikecount) + "bikecount++++");
  CancelInvoke("bikecountincrese");
}

void MenuPage::bikecountdecrz() {
  bikecountactive = true;
  --bikecount;
  Debug::Log(std::to_string(bikecount) + "bikecount-----");
  CancelInvoke("bikecountdecrz");
}

void MenuPage::forstartingbikes() {
  // Resets the models only; bikecount is not touched and must be 1 for the two to agree.
  for (size_t i = 0; i < kModels.size(); ++i) setActive(this->*kModels[i], i == 0);
}
