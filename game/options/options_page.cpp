// Sections: opening and closing · input · the general rows · the keys · the display question · drawing

#include "game/options/options_page.h"

#include <algorithm>
#include <cmath>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "game/audio/bike_sel_sound.h"
#include "game/options/game_options.h"

using namespace engine;
using keyBindings::Action;

namespace {

// music, effects, window mode, resolution, vsync, frame cap, touch buttons, promotional cards
constexpr int kGeneralRows = 8;
// These indexes must match the order of kGeneralLabels. The two volumes must stay first: `r <=
// kRowEffects` is the test for a slider row, and Layout::track has just two entries.
constexpr int kRowMusic = 0, kRowEffects = 1, kRowMode = 2, kRowResolution = 3, kRowVsync = 4, kRowCap = 5,
              kRowTouch = 6, kRowPromo = 7;
constexpr const char* kGeneralLabels[kGeneralRows] = {"MUSIC VOLUME",  "EFFECTS VOLUME",   "WINDOW MODE",
                                                      "RESOLUTION",    "VERTICAL SYNC",    "FRAME CAP",
                                                      "TOUCH BUTTONS", "PROMOTIONAL CARDS"};
// 0 means no cap. The row steps through this list and wraps at both ends.
constexpr int kFrameCaps[] = {0, 30, 60, 120, 144, 240};
constexpr int kVolumeStep = 5;

// Unscaled time keeps the deadlines running when the game's time is slowed or stopped.
double now() { return Time::unscaledTime(); }

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// How a key shows in a cell: "GamepadRightTrigger" → "PAD RIGHT TRIGGER", "LeftShift" → "LEFT SHIFT".
std::string keyText(const std::string& key) {
  // An unbound slot still shows something in its cell.
  if (key.empty()) return "-";
  std::string name = key, out;
  if (keyBindings::isGamepadKey(key)) {
    name = key.substr(7);
    out = "PAD ";
  }
  // A space goes in only where a capital follows a small letter, so "PageUp" becomes "PAGE UP"
  // while "F10" and the A of "GamepadA" stay whole.
  for (size_t i = 0; i < name.size(); ++i) {
    if (i > 0 && std::isupper(static_cast<unsigned char>(name[i])) &&
        std::islower(static_cast<unsigned char>(name[i - 1])))
      out += ' ';
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(name[i])));
  }
  // The key named Return in the bindings shows as ENTER, the word the page's own hint uses.
  return out == "RETURN" ? "ENTER" : out;
}

// Sizes are rounded to whole pixels and never fall below 8, so text in a very small window keeps a
// usable size.
GUIStyle textStyle(float size, TextAnchor anchor, Color color = Color::white()) {
  GUIStyle s = GUI::defaultLabelStyle();
  s.fontSize = std::max(8, static_cast<int>(std::lround(size)));
  s.alignment = anchor;
  s.textColor = color;
  return s;
}

const Color kGold{1.0f, 0.79f, 0.24f, 1.0f};
const Color kRed{1.0f, 0.45f, 0.45f, 1.0f};

// Draws four bars of thickness t just outside r, leaving the content uncovered; the top and bottom
// bars are wider by t on each side and fill the corners.
void frameAround(Rect r, float t) {
  auto bar = Resources::LoadTexture("menu/focus");
  GUI::DrawTexture(Rect{r.x - t, r.y - t, r.width + 2 * t, t}, bar);
  GUI::DrawTexture(Rect{r.x - t, r.y + r.height, r.width + 2 * t, t}, bar);
  GUI::DrawTexture(Rect{r.x - t, r.y, t, r.height}, bar);
  GUI::DrawTexture(Rect{r.x + r.width, r.y, t, r.height}, bar);
}

}  // namespace

// Every rectangle the page draws and tests presses against, in GUI pixels (origin top left).
struct OptionsPage::Layout {
  float u = 1;  // pixels per unit of the 1280 x 720 design
  Rect panel;
  // general rows
  Rect row[kGeneralRows], label[kGeneralRows], less[kGeneralRows], more[kGeneralRows], value[kGeneralRows];
  Rect track[2];
  // keys rows: the action's label and its three cells
  Rect keyRow[keyBindings::kActionCount], keyLabel[keyBindings::kActionCount],
      cell[keyBindings::kActionCount][keyBindings::kSlots];
  Rect header[keyBindings::kSlots];
  Rect buttons[2];  // the bottom row: KEYS / RESET TO DEFAULTS, then BACK
  Rect message;
  // the display question
  Rect card, keepButton, revertButton;

  // Built afresh for each handled frame and each drawing, so presses and pictures use the same
  // rectangles even after the window changes size.
  Layout() {
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    // The smaller ratio wins, so the design fits both ways. At 1920 x 1080 u is 1.5; at 1280 x
    // 1024 it is 1, and the 1100 x 660 panel is centred at (90, 182).
    u = std::min(W / 1280, H / 720);
    const float pw = 1100 * u, ph = 660 * u;
    panel = {(W - pw) / 2, (H - ph) / 2, pw, ph};
    const float x0 = panel.x + 60 * u, x1 = panel.x + pw - 60 * u;
    for (int r = 0; r < kGeneralRows; ++r) {
      // Rows are 48 units high, 51 apart. The eighth ends at 120 + 7 * 51 + 48 = 525, above the
      // message line at 548; a ninth would run into it.
      const float y = panel.y + 120 * u + r * 51 * u;
      row[r] = {x0 - 10 * u, y, x1 - x0 + 20 * u, 48 * u};
      label[r] = {x0, y, 420 * u, 48 * u};
      const float cx = x0 + 440 * u;
      less[r] = {cx, y + 4 * u, 40 * u, 40 * u};
      more[r] = {x1 - 40 * u, y + 4 * u, 40 * u, 40 * u};
      value[r] = {cx + 50 * u, y, x1 - 40 * u - (cx + 50 * u) - 10 * u, 48 * u};
    }
    // The track stops 100 units short of the value's right edge, which leaves room for the percent
    // text.
    for (int r = 0; r < 2; ++r)
      track[r] = {value[r].x, value[r].y + 18 * u, value[r].width - 100 * u, 12 * u};
    const float cellW = 210 * u, cellX = panel.x + 400 * u;
    for (int s = 0; s < keyBindings::kSlots; ++s)
      header[s] = {cellX + s * (cellW + 14 * u), panel.y + 114 * u, cellW, 30 * u};
    for (int a = 0; a < keyBindings::kActionCount; ++a) {
      // Twelve rows at 33 units end at 146 + 11 * 33 + 30 = 539, just above the message at 548, so
      // another action needs a tighter spacing.
      const float y = panel.y + 146 * u + a * 33 * u;
      keyRow[a] = {x0 - 10 * u, y, x1 - x0 + 20 * u, 30 * u};
      keyLabel[a] = {x0, y, 320 * u, 30 * u};
      for (int s = 0; s < keyBindings::kSlots; ++s) cell[a][s] = {header[s].x, y, cellW, 30 * u};
    }
    message = {panel.x + 40 * u, panel.y + 548 * u, pw - 80 * u, 26 * u};
    // The two buttons stand 20 units either side of the panel's middle.
    const float bw = 300 * u, bh = 64 * u, by = panel.y + ph - 88 * u;
    buttons[0] = {panel.x + pw / 2 - bw - 20 * u, by, bw, bh};
    buttons[1] = {panel.x + pw / 2 + 20 * u, by, bw, bh};
    const float cw = 640 * u, ch = 300 * u;
    card = {(W - cw) / 2, (H - ch) / 2, cw, ch};
    keepButton = {card.x + cw * 0.1f, card.y + ch * 0.6f, cw * 0.36f, ch * 0.26f};
    revertButton = {card.x + cw * 0.54f, card.y + ch * 0.6f, cw * 0.36f, ch * 0.26f};
  }
};

// ---------------------------------------------------------------------------
// opening and closing
// ---------------------------------------------------------------------------

OptionsPage* OptionsPage::instance() { return current_.get(); }

// Loading here makes the stored options count even if the page is never opened; ensureLoaded does
// nothing when they are already in.
void OptionsPage::Awake() {
  current_ = this;
  options::ensureLoaded();
}

// A page destroyed while open must take its hook away, and one destroyed while waiting for a key
// must bring the bindings' map back, since startCapture emptied it.
void OptionsPage::OnDestroy() {
  if (open_) Input::SetPageHook({});
  if (capture_) endCapture();
}

// A second call while open does nothing, so the size remembered for closePage stays the one from
// the real opening.
void OptionsPage::openPage() {
  if (open_) return;
  open_ = true;
  tab_ = Tab::General;
  row_ = col_ = 0;
  dragRow_ = -1;
  message_.clear();
  openedWidth_ = Screen::width();
  openedHeight_ = Screen::height();
  Debug::Log("options: open");
  // The hook holds a Ref and asks it on each call, so it does nothing once the page is gone.
  Ref<OptionsPage> self = this;
  Input::SetPageHook([self] {
    if (OptionsPage* p = self.get()) p->hook();
  });
}

void OptionsPage::closePage() {
  if (!open_) return;
  // Restores the key map before the page lets go of the input.
  if (capture_) endCapture();
  // A display question still open counts as no. This must come before the size comparison below,
  // so that a trial size given up here does not restart the menu.
  if (revert_) revert();
  open_ = false;
  Input::SetPageHook({});
  Debug::Log("options: close");
  // The menu's pictures were sized for the screen it started on: after a new size it starts again.
  if (Screen::width() != openedWidth_ || Screen::height() != openedHeight_) {
    Debug::Log("options: the screen changed size, the menu starts again");
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
  }
}

// ---------------------------------------------------------------------------
// input
// ---------------------------------------------------------------------------

void OptionsPage::hook() {
  if (!open_) return;
  // The frame is copied out before the input is captured, and handle works from that copy alone.
  const Frame f = readFrame();
  Input::Capture();  // nothing beneath the page sees this frame's input
  handle(f);
}

// Gathers everything the handlers need into one Frame; the stick's last position is kept in the
// page to detect new pushes.
OptionsPage::Frame OptionsPage::readFrame() {
  Frame f;
  f.pressed = Input::pointerDown();
  f.held = Input::pointerHeld();
  f.released = Input::pointerUp();
  const Vector2 p = Input::pointerPosition();
  // The pointer arrives with y counted from the bottom, the layout counts from the top: at height
  // 720 a y of 700 becomes 20.
  f.pointer = {p.x, static_cast<float>(Screen::height()) - p.y};
  auto down = [](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (Input::GetKeyDown(n)) return true;
    return false;
  };
  // These are the names the game reads after the key map, so a rebound menu key works on this page
  // too.
  f.up = down({"Up", "GamepadUp"});
  f.down = down({"Down", "GamepadDown"});
  f.left = down({"Left", "GamepadLeft"});
  f.right = down({"Right", "GamepadRight"});
  f.confirm = down({"Return", "GamepadA"});
  f.back = down({"Escape", "GamepadB"});
  f.clear = down({"Delete", "Backspace", "GamepadX"});
  // The stick moves like the d-pad, once per push past half way.
  const float ax = Input::GetAxis("Horizontal"), ay = Input::GetAxis("Vertical");
  // While one of these keys is held the axes are ignored, so a key that also moves an axis does
  // not step twice.
  bool arrowHeld = false;
  for (const char* k : {"Left", "Right", "Up", "Down", "A", "D", "W", "S"})
    arrowHeld = arrowHeld || Input::GetKey(k);
  if (!arrowHeld) {
    // A push counts on crossing the half-way mark: from 0.3 to 0.7 moves once, from 0.7 to 0.9
    // does not, and the stick must come back to 0.5 or less before it moves again.
    if (ax > 0.5f && stickX_ <= 0.5f) f.right = true;
    if (ax < -0.5f && stickX_ >= -0.5f) f.left = true;
    if (ay > 0.5f && stickY_ <= 0.5f) f.up = true;
    if (ay < -0.5f && stickY_ >= -0.5f) f.down = true;
  }
  // Storing 0 while a key is held means a stick still pushed at its release counts as a new push.
  stickX_ = arrowHeld ? 0 : ax;
  stickY_ = arrowHeld ? 0 : ay;
  // Filled only while a key is awaited. The frame whose press starts the wait therefore has an
  // empty list, and that press is not taken as the new key.
  if (capture_)
    for (const std::string& k : keyBindings::bindableKeys())
      if (Input::GetKeyDown(k)) f.keysDown.push_back(k);
  return f;
}

void OptionsPage::Update() {
  // Deadlines run on real time, also in frames the page's hook does not see (an ad card above it).
  if (revert_ && now() >= revert_->deadline) {
    Debug::Log("options: no answer, the display goes back");
    revert();
  }
  if (capture_ && now() >= capture_->deadline) {
    message_ = "NO KEY PRESSED: NOTHING CHANGED";
    endCapture();
  }
}

// The display question comes before a key wait, and both before the tabs, so a press meant for one
// never reaches another.
void OptionsPage::handle(const Frame& f) {
  const Layout l;
  // Done before the early returns, so a drag also ends when the button is released under the
  // display question.
  if (f.released) dragRow_ = -1;
  if (revert_) return handleRevert(f, l);
  if (capture_) return handleCapture(f);
  if (tab_ == Tab::General)
    handleGeneral(f, l);
  else
    handleKeys(f, l);
}

// ---------------------------------------------------------------------------
// the general rows
// ---------------------------------------------------------------------------

void OptionsPage::handleGeneral(const Frame& f, const Layout& l) {
  const int rows = kGeneralRows + 1;  // the bottom row holds KEYS and BACK
  if (f.pressed) {
    for (int r = 0; r < kGeneralRows; ++r) {
      // The whole row height above and below the thin bar counts as the slider, which makes it
      // easier to hit.
      if (r <= kRowEffects &&
          (l.track[r].Contains(f.pointer) ||
           Rect{l.track[r].x, l.row[r].y, l.track[r].width, l.row[r].height}.Contains(f.pointer))) {
        row_ = r;
        dragRow_ = r;
        setVolumeFromPointer(r, f.pointer.x, l);
        // Played on the press but not during the drag, which would start the sound again every
        // frame.
        if (r == kRowEffects) sampleEffects();
      } else if (l.less[r].Contains(f.pointer)) {
        row_ = r;
        change(r, -1);
      } else if (l.more[r].Contains(f.pointer) || (r > kRowEffects && l.value[r].Contains(f.pointer))) {
        // On rows without a slider, a press on the value itself steps forward like the right
        // arrow.
        row_ = r;
        change(r, 1);
      } else if (l.row[r].Contains(f.pointer)) {
        row_ = r;
      }
    }
    if (l.buttons[0].Contains(f.pointer)) {
      tab_ = Tab::Keys;
      row_ = col_ = 0;
      message_.clear();
      // Returns at once so that the rest of this frame's input is not applied to the new tab.
      return;
    }
    if (l.buttons[1].Contains(f.pointer)) return closePage();
  } else if (f.held && dragRow_ >= 0) {
    // The drag follows its row even when the pointer leaves the track; the percentage is clamped.
    setVolumeFromPointer(dragRow_, f.pointer.x, l);
  }
  // Adding rows - 1 avoids a negative remainder: up from row 0 gives (0 + 9 - 1) % 9 = 8, the
  // bottom row.
  if (f.up) row_ = (row_ + rows - 1) % rows;
  if (f.down) row_ = (row_ + 1) % rows;
  if (row_ < kGeneralRows) {
    if (f.left) change(row_, -1);
    if (f.right) change(row_, 1);
    if (f.confirm) change(row_, 1);
  } else {
    // With two buttons, left and right both mean the other one. The clamp covers a column carried
    // over from elsewhere.
    if (f.left || f.right) col_ = 1 - std::clamp(col_, 0, 1);
    if (f.confirm) {
      if (col_ == 0) {
        tab_ = Tab::Keys;
        row_ = col_ = 0;
        message_.clear();
        return;
      }
      return closePage();
    }
  }
  if (f.back) closePage();
}

// A click at the new effects volume, so the player hears what it sets.
void OptionsPage::sampleEffects() {
  // Without a bikeSelSound object the volume still changes, just silently.
  if (bikeSelSound* s = bikeSelSound::mee.get()) s->playLevelSound();
}

// With a track at x 100 and 400 wide, a pointer at 300 gives 50 percent, and one at 600 gives 125,
// clamped to 100.
void OptionsPage::setVolumeFromPointer(int row, float x, const Layout& l) {
  const Rect t = l.track[row];
  const int percent = std::clamp(static_cast<int>(std::lround((x - t.x) / t.width * 100)), 0, 100);
  if (row == kRowMusic)
    options::setMusicVolume(percent);
  else
    options::setEffectsVolume(percent);
}

// `dir` is 1 or -1. Volume, touch and card choices are set and stored directly; display rows edit
// a copy of the current settings and hand it to changeDisplay.
void OptionsPage::change(int row, int dir) {
  const options::Values& v = options::values();
  DisplaySettings d = Display::current();
  switch (row) {
    case kRowMusic:
      // No range check is needed here, as the setter clamps: 98 plus 5 ends at 100.
      options::setMusicVolume(v.musicVolume + dir * kVolumeStep);
      return;
    case kRowEffects:
      options::setEffectsVolume(v.effectsVolume + dir * kVolumeStep);
      sampleEffects();
      return;
    case kRowMode: {
      // The + 3 keeps the remainder positive: mode 0 with dir -1 gives 2. This relies on
      // WindowMode being three values numbered from 0.
      const int m = (static_cast<int>(d.mode) + 3 + dir) % 3;
      d.mode = static_cast<WindowMode>(m);
      if (d.mode == WindowMode::Fullscreen) {
        // Exclusive fullscreen needs one of the display's own modes.
        const auto modes = Display::modes();
        // A window size that is not a listed mode is replaced by the first, which is the largest.
        // With an empty list the size stays and Display::apply decides.
        if (!modes.empty() &&
            std::find(modes.begin(), modes.end(), DisplayMode{d.width, d.height}) == modes.end())
          d.width = modes.front().width, d.height = modes.front().height;
      }
      return changeDisplay(d);
    }
    case kRowResolution: {
      // Checked first because a chosen size would have no effect in this mode.
      if (d.mode == WindowMode::Borderless) {
        message_ = "BORDERLESS USES THE DESKTOP'S RESOLUTION";
        return;
      }
      const auto modes = Display::modes();
      if (modes.empty()) return;
      // Modes run largest first. "More" is the smallest mode larger than the screen now, "less" the largest
      // smaller one; a window size of its own steps to the nearest listed mode the same way.
      const long here = static_cast<long>(d.width) * d.height;
      // With 1920x1080, 1600x900 and 1280x720 listed and a 1400x800 window, "more" keeps
      // overwriting i and ends on 1600x900, while "less" stops at its first hit, 1280x720. Sizes
      // compare by area, so a mode of equal area is passed over.
      int i = -1;
      for (int k = 0; k < static_cast<int>(modes.size()); ++k) {
        const long area = static_cast<long>(modes[k].width) * modes[k].height;
        if (dir > 0 && area > here) i = k;
        if (dir < 0 && area < here) {
          i = k;
          break;
        }
      }
      // Still -1 when the screen is already at that end; resolutions do not wrap round.
      if (i < 0) {
        message_ = dir > 0 ? "NO LARGER RESOLUTION" : "NO SMALLER RESOLUTION";
        return;
      }
      d.width = modes[i].width;
      d.height = modes[i].height;
      return changeDisplay(d);
    }
    case kRowVsync:
      // Two states, so the direction does not matter.
      d.vsync = !d.vsync;
      return changeDisplay(d);
    case kRowCap: {
      constexpr int n = static_cast<int>(std::size(kFrameCaps));
      // A cap missing from the list, such as 75, is treated as index 0: "more" then gives 30 and
      // "less" gives 240.
      int i = 0;
      for (int k = 0; k < n; ++k)
        if (kFrameCaps[k] == d.frameCap) i = k;
      d.frameCap = kFrameCaps[(i + n + dir) % n];
      return changeDisplay(d);
    }
    case kRowTouch: {
      // Wraps the same way through the three modes: "less" from Always, value 0, gives Never,
      // value 2.
      const int t = (static_cast<int>(v.touchButtons) + 3 + dir) % 3;
      options::setTouchButtons(static_cast<options::TouchButtons>(t));
      return;
    }
    case kRowPromo:
      options::setPromoCards(!options::promoCards());
      return;
  }
}

// ---------------------------------------------------------------------------
// the display question
// ---------------------------------------------------------------------------

void OptionsPage::changeDisplay(DisplaySettings next) {
  // Taken before anything is applied, as this is what the display question goes back to. An
  // unchanged choice ends here without a question.
  const DisplaySettings before = Display::current();
  if (next == before) return;
  // On failure nothing is stored and no question opens; the reason goes to the message line.
  if (auto r = Display::apply(next); !r) {
    message_ = upper("cannot change the display: " + r.error());
    Debug::LogWarning("options: " + r.error());
    return;
  }
  message_.clear();
  // A new mode or size can leave the player with an unusable picture, so it has to be confirmed.
  // Vertical sync and the frame cap alone are stored straight away.
  const bool risky = next.mode != before.mode || next.width != before.width || next.height != before.height;
  if (!risky) {
    options::storeDisplay(next);
    return;
  }
  // The new display is in force but not yet stored, so a run that ends before the answer starts
  // next time with the old stored choice.
  revert_ = Revert{before, now() + revertSeconds};
  revertFocusKeep_ = false;  // a blind Enter goes back
}

void OptionsPage::keep() {
  revert_.reset();
  // Stores what the display reports now instead of the values asked for.
  options::storeDisplay(Display::current());
  Debug::Log("options: display kept");
}

// Call only while revert_ is set. The old settings are copied out because reset() destroys them.
void OptionsPage::revert() {
  const DisplaySettings back = revert_->previous;
  // Cleared before applying, so a failed apply does not leave a passed deadline for Update to act
  // on again every frame.
  revert_.reset();
  if (auto r = Display::apply(back); !r) Debug::LogWarning("options: cannot go back: " + r.error());
}

// Presses outside the two buttons are ignored, and back counts as no. Any answer or the deadline
// clears revert_ and closes the question.
void OptionsPage::handleRevert(const Frame& f, const Layout& l) {
  if (f.pressed) {
    if (l.keepButton.Contains(f.pointer)) return keep();
    if (l.revertButton.Contains(f.pointer)) return revert();
  }
  if (f.left || f.right) revertFocusKeep_ = !revertFocusKeep_;
  if (f.confirm) return revertFocusKeep_ ? keep() : revert();
  if (f.back) revert();
}

// ---------------------------------------------------------------------------
// the keys
// ---------------------------------------------------------------------------

void OptionsPage::handleKeys(const Frame& f, const Layout& l) {
  const int rows = keyBindings::kActionCount + 1;  // the bottom row holds RESET TO DEFAULTS and BACK
  // Goes back with the focus on the KEYS button, the one that opened this tab.
  auto leave = [this] {
    tab_ = Tab::General;
    row_ = kGeneralRows;
    col_ = 0;
    message_.clear();
  };
  if (f.pressed) {
    for (int a = 0; a < keyBindings::kActionCount; ++a)
      for (int s = 0; s < keyBindings::kSlots; ++s)
        if (l.cell[a][s].Contains(f.pointer)) {
          row_ = a;
          col_ = s;
          // Returns right after the press, so arrow input in the same frame cannot move the focus
          // off the cell being changed.
          return startCapture(static_cast<Action>(a), s);
        }
    if (l.buttons[0].Contains(f.pointer)) {
      keyBindings::resetToDefaults();
      message_ = "EVERY KEY IS BACK TO ITS DEFAULT";
      return;
    }
    if (l.buttons[1].Contains(f.pointer)) return leave();
  }
  if (f.up) row_ = (row_ + rows - 1) % rows;
  if (f.down) row_ = (row_ + 1) % rows;
  // Key rows have three columns and the bottom row two, so the column is clamped after each row
  // change: going down from the gamepad column lands on BACK.
  const int cols = row_ < keyBindings::kActionCount ? keyBindings::kSlots : 2;
  col_ = std::clamp(col_, 0, cols - 1);
  if (f.left) col_ = (col_ + cols - 1) % cols;
  if (f.right) col_ = (col_ + 1) % cols;
  if (row_ < keyBindings::kActionCount) {
    const Action a = static_cast<Action>(row_);
    if (f.confirm) return startCapture(a, col_);
    if (f.clear) {
      // An empty key unbinds the slot; bind stores this too, so the default does not come back at
      // the next start.
      keyBindings::bind(a, col_, "");
      message_ = std::string(keyBindings::actionLabel(a)) + ": KEY REMOVED";
    }
  } else if (f.confirm) {
    if (col_ == 0) {
      keyBindings::resetToDefaults();
      message_ = "EVERY KEY IS BACK TO ITS DEFAULT";
    } else {
      return leave();
    }
  }
  if (f.back) leave();
}

void OptionsPage::startCapture(Action a, int slot) {
  // Update ends the wait at the deadline, whether or not the hook runs.
  capture_ = Capture{a, slot, now() + captureSeconds};
  // Until the new key is in, every device key reads as itself (and a recording keeps it so).
  Input::SetKeyMap({});
  message_ = slot == keyBindings::kPadSlot ? "PRESS A GAMEPAD BUTTON (ESCAPE CANCELS)"
                                           : "PRESS A KEY (ESCAPE CANCELS)";
}

// Every way out of a key wait must pass through here, or the empty map from startCapture would
// stay and the bindings would have no effect.
void OptionsPage::endCapture() {
  capture_.reset();
  keyBindings::setContext(keyBindings::context());  // the bindings' map again
}

void OptionsPage::handleCapture(const Frame& f) {
  // A copy, because endCapture clears capture_ while the action and slot are still needed.
  const Capture c = *capture_;
  // Any pointer press cancels, wherever it lands, and does nothing else.
  if (f.pressed) {
    message_ = "NOTHING CHANGED";
    return endCapture();
  }
  for (const std::string& k : f.keysDown) {
    // Tested before the slot check, so Escape cancels even while a gamepad button is awaited and
    // cannot be assigned from this page.
    if (k == "Escape") {
      message_ = "NOTHING CHANGED";
      return endCapture();
    }
    auto key = keyBindings::slotKey(k, c.slot);
    if (!key) {
      message_ = c.slot == keyBindings::kPadSlot ? "THAT IS A KEY: PRESS A GAMEPAD BUTTON"
                                                 : "THAT IS A GAMEPAD BUTTON: PRESS A KEY";
      // A key from the wrong device keeps the wait open, with its original deadline.
      continue;
    }
    endCapture();
    // bind pushes the map again, now with the new key, over the old one that endCapture has just
    // restored.
    keyBindings::bind(c.action, c.slot, *key);
    // A clash only warns; the other actions keep the key as well. R on throttle reads "THROTTLE: R
    // -  ALSO BOUND TO RETRY".
    const auto others = keyBindings::conflicts(c.action, *key);
    message_ = std::string(keyBindings::actionLabel(c.action)) + ": " + keyText(*key);
    if (!others.empty()) {
      message_ += "  -  ALSO BOUND TO";
      for (Action o : others) message_.append(" ").append(keyBindings::actionLabel(o));
    }
    Debug::Log("options: " + std::string(keyBindings::actionId(c.action)) + " slot " +
               std::to_string(c.slot + 1) + " = " + *key);
    // The first usable key wins; others pressed in the same frame are dropped.
    return;
  }
}

// ---------------------------------------------------------------------------
// drawing
// ---------------------------------------------------------------------------

std::string OptionsPage::valueText(int row) const {
  const options::Values& v = options::values();
  // Read from the display itself, because options::values().display may be empty and does not yet
  // hold a size that is waiting for an answer.
  const DisplaySettings d = Display::current();
  switch (row) {
    case kRowMusic:
      return std::to_string(v.musicVolume) + " %";
    case kRowEffects:
      return std::to_string(v.effectsVolume) + " %";
    case kRowMode:
      return upper(std::string(windowModeName(d.mode)));
    case kRowResolution: {
      if (d.mode == WindowMode::Borderless) {
        const DisplayMode m = Display::desktop();
        return std::to_string(m.width) + " x " + std::to_string(m.height) + " (DESKTOP)";
      }
      return std::to_string(d.width) + " x " + std::to_string(d.height);
    }
    case kRowVsync:
      return d.vsync ? "ON" : "OFF";
    case kRowCap:
      return d.frameCap > 0 ? std::to_string(d.frameCap) + " FPS" : "OFF";
    case kRowTouch:
      return upper(options::touchButtonsName(v.touchButtons));
    case kRowPromo:
      return options::promoCards() ? "ON" : "OFF";
  }
  return "";
}

// Later drawing covers earlier, so the display question comes last and dims the page beneath it.
void OptionsPage::OnGUI() {
  if (!open_) return;
  const Layout l;
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  GUI::DrawTexture(Rect{0, 0, W, H}, Resources::LoadTexture("menu/dim"));
  GUI::DrawTexture(l.panel, Resources::LoadTexture("menu/options_panel"));
  if (tab_ == Tab::General)
    drawGeneral(l);
  else
    drawKeys(l);
  if (!message_.empty())
    GUI::Label(l.message, message_,
               textStyle(20 * l.u, TextAnchor::MiddleCenter, capture_ ? kGold : Color::white()));
  if (revert_) drawRevert(l);
}

void OptionsPage::drawGeneral(const Layout& l) {
  const float u = l.u;
  auto rowTex = Resources::LoadTexture("options/row");
  for (int r = 0; r < kGeneralRows; ++r) {
    GUI::DrawTexture(l.row[r], rowTex);
    GUI::Label(l.label[r], kGeneralLabels[r], textStyle(24 * u, TextAnchor::MiddleLeft));
    GUI::DrawTexture(l.less[r], Resources::LoadTexture("buttons/arrow_left"));
    GUI::DrawTexture(l.more[r], Resources::LoadTexture("buttons/arrow_right"));
    if (r <= kRowEffects) {
      const int percent = r == kRowMusic ? options::values().musicVolume : options::values().effectsVolume;
      const Rect t = l.track[r];
      GUI::DrawTexture(t, Resources::LoadTexture("options/track"));
      // The fill covers the volume's share of the track: at 40 percent, two fifths of its width.
      GUI::DrawTexture(Rect{t.x, t.y, t.width * static_cast<float>(percent) / 100, t.height},
                       Resources::LoadTexture("options/fill"));
      GUI::Label(Rect{t.x + t.width + 10 * u, l.value[r].y, 90 * u, l.value[r].height}, valueText(r),
                 textStyle(22 * u, TextAnchor::MiddleRight));
    } else {
      GUI::Label(l.value[r], valueText(r), textStyle(22 * u, TextAnchor::MiddleCenter));
    }
  }
  const char* names[2] = {"KEYS", "BACK"};
  for (int b = 0; b < 2; ++b) {
    GUI::DrawTexture(l.buttons[b], Resources::LoadTexture("options/button"));
    GUI::Label(l.buttons[b], names[b], textStyle(26 * u, TextAnchor::MiddleCenter));
  }
  // Hidden while the question is open, which has a focus frame of its own.
  if (!revert_)
    frameAround(row_ < kGeneralRows ? l.row[row_] : l.buttons[std::clamp(col_, 0, 1)], std::max(2.f, 4 * u));
}

void OptionsPage::drawKeys(const Layout& l) {
  const float u = l.u;
  const char* heads[keyBindings::kSlots] = {"KEY", "OTHER KEY", "GAMEPAD"};
  for (int s = 0; s < keyBindings::kSlots; ++s)
    GUI::Label(l.header[s], heads[s], textStyle(20 * u, TextAnchor::MiddleCenter, kGold));
  GUI::Label(Rect{l.keyLabel[0].x, l.header[0].y, 320 * u, 30 * u}, "ACTION",
             textStyle(20 * u, TextAnchor::MiddleLeft, kGold));
  auto rowTex = Resources::LoadTexture("options/row");
  auto badTex = Resources::LoadTexture("options/conflict");
  for (int a = 0; a < keyBindings::kActionCount; ++a) {
    const Action action = static_cast<Action>(a);
    GUI::Label(l.keyLabel[a], keyBindings::actionLabel(action), textStyle(20 * u, TextAnchor::MiddleLeft));
    const keyBindings::Binding& b = keyBindings::binding(action);
    for (int s = 0; s < keyBindings::kSlots; ++s) {
      // Matches the one cell whose new key is awaited.
      const bool waiting = capture_ && capture_->action == action && capture_->slot == s;
      // Asked anew for each cell on each drawing, so marks on both sides of a clash vanish as soon
      // as either key changes.
      const bool clash = !b[s].empty() && !keyBindings::conflicts(action, b[s]).empty();
      GUI::DrawTexture(l.cell[a][s], clash ? badTex : rowTex);
      GUI::Label(l.cell[a][s], waiting ? "PRESS..." : keyText(b[s]),
                 textStyle(18 * u, TextAnchor::MiddleCenter, waiting ? kGold : Color::white()));
    }
  }
  const char* names[2] = {"RESET TO DEFAULTS", "BACK"};
  for (int b = 0; b < 2; ++b) {
    GUI::DrawTexture(l.buttons[b], Resources::LoadTexture("options/button"));
    GUI::Label(l.buttons[b], names[b], textStyle(24 * u, TextAnchor::MiddleCenter));
  }
  // The hint shares its rectangle with the message, so it shows only when there is none.
  if (message_.empty() && row_ < keyBindings::kActionCount) {
    const Action a = static_cast<Action>(row_);
    // The column is clamped here as well, since it indexes the binding directly.
    const std::string& key = keyBindings::binding(a)[std::clamp(col_, 0, keyBindings::kSlots - 1)];
    const auto others = keyBindings::conflicts(a, key);
    std::string text = "ENTER CHANGES THE KEY, DELETE REMOVES IT";
    if (!others.empty()) {
      text = keyText(key) + " IS ALSO BOUND TO";
      for (Action o : others) text.append(" ").append(keyBindings::actionLabel(o));
    }
    GUI::Label(l.message, text,
               textStyle(20 * u, TextAnchor::MiddleCenter, others.empty() ? Color::white() : kRed));
  }
  const Rect focus = row_ < keyBindings::kActionCount
                         ? l.cell[row_][std::clamp(col_, 0, keyBindings::kSlots - 1)]
                         : l.buttons[std::clamp(col_, 0, 1)];
  frameAround(focus, std::max(2.f, 3 * u));
}

void OptionsPage::drawRevert(const Layout& l) {
  const float u = l.u;
  const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
  GUI::DrawTexture(Rect{0, 0, W, H}, Resources::LoadTexture("menu/dim"));
  GUI::DrawTexture(l.card, Resources::LoadTexture("menu/keep_panel"));
  // Rounded up, so 4.2 seconds left shows 5. The lower bound covers a drawing that happens after
  // the deadline but before Update has acted on it.
  const int left = std::max(0, static_cast<int>(std::ceil(revert_->deadline - now())));
  GUI::Label(Rect{l.card.x, l.card.y + 100 * u, l.card.width, 50 * u},
             "GOING BACK IN " + std::to_string(left) + " S",
             textStyle(24 * u, TextAnchor::MiddleCenter, kGold));
  const Rect* b[2] = {&l.keepButton, &l.revertButton};
  const char* names[2] = {"KEEP", "GO BACK"};
  for (int i = 0; i < 2; ++i) {
    GUI::DrawTexture(*b[i], Resources::LoadTexture("options/button"));
    GUI::Label(*b[i], names[i], textStyle(26 * u, TextAnchor::MiddleCenter));
  }
  // Follows the same flag that handleRevert reads, so the framed button is the one confirm will
  // choose.
  frameAround(revertFocusKeep_ ? l.keepButton : l.revertButton, std::max(2.f, 4 * u));
}
