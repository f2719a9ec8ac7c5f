#include "game/options/game_options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio_source.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/player_prefs.h"
#include "engine/settings.h"
#include "game/options/key_bindings.h"
#include "game/services/ad_networks.h"

using namespace engine;

namespace options {

namespace {

constexpr const char* kMusic = "options.musicVolume";
constexpr const char* kEffects = "options.effectsVolume";
constexpr const char* kTouch = "options.touchButtons";
constexpr const char* kMode = "options.windowMode";
constexpr const char* kResolution = "options.resolution";
constexpr const char* kVsync = "options.vsync";
constexpr const char* kFrameCap = "options.frameCap";
constexpr const char* kPromo = "options.promoCards";

struct State {
  uint64_t loadedFor = 0;  // the engine generation the values were loaded in
  Values v;
};
State& state() {
  static State s;
  return s;
}

void fallBack(const char* key, const std::string& why, const std::string& used) {
  Debug::Log(std::string("options: stored \"") + key + "\" cannot be used (" + why + "); using " + used);
}

// A stored text shown in a message: escaped, so a NUL or a control byte neither cuts nor garbles the line.
std::string shown(const std::string& v) { return Debug::Escape(v, 256); }
// The stored text escaped and in quotes. Built by appending: GCC 12 misreads `"\"" + shown(v)` as an
// overlapping copy (-Wrestrict).
std::string inQuotes(const std::string& v) {
  std::string q = "\"";
  q += shown(v);
  q += '"';
  return q;
}

// True when something is stored under `key`, even a value that cannot be read (an int beyond 32 bits).
bool stored(const char* key) { return PlayerPrefs::HasKey(key) || PlayerPrefs::Unusable(key); }

// For a key that reads as absent: its one log line when a row is there all the same.
void reportUnreadable(const char* key, const std::string& def) {
  if (auto why = PlayerPrefs::Unusable(key)) fallBack(key, *why, def);
}

// An int option: absent → default; text, or outside [lo, hi] → default with one log line.
int readInt(const char* key, int lo, int hi, int def) {
  if (!PlayerPrefs::HasKey(key)) {
    reportUnreadable(key, std::to_string(def));
    return def;
  }
  constexpr int kNone = -2147483647 - 1;
  const int v = PlayerPrefs::GetInt(key, kNone);
  if (v == kNone) {
    fallBack(key, "it is not a whole number", std::to_string(def));
    return def;
  }
  if (v < lo || v > hi) {
    fallBack(key, std::to_string(v) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi),
             std::to_string(def));
    return def;
  }
  return v;
}

// A text option; nullopt (and one log line when stored) when absent or not text.
std::optional<std::string> readText(const char* key, const std::string& def) {
  if (!PlayerPrefs::HasKey(key)) {
    reportUnreadable(key, def);
    return std::nullopt;
  }
  const std::string v = PlayerPrefs::GetString(key, "\x01");
  if (v == "\x01") {
    fallBack(key, "it is not text", def);
    return std::nullopt;
  }
  return v;
}

void applyVolumes() {
  AudioListener::setGroupVolume(AudioGroup::Music, static_cast<float>(state().v.musicVolume) / 100.0f);
  AudioListener::setGroupVolume(AudioGroup::Effects, static_cast<float>(state().v.effectsVolume) / 100.0f);
}

std::optional<TouchButtons> parseTouch(const std::string& s) {
  for (TouchButtons m : {TouchButtons::Always, TouchButtons::Auto, TouchButtons::Never})
    if (s == touchButtonsName(m)) return m;
  return std::nullopt;
}

// "WIDTHxHEIGHT", each 16 to 16384 in plain digits; nullopt for anything else (no wrap-around: a number
// too large for an int is refused, not cut).
std::optional<DisplayMode> parseResolution(std::string_view s) {
  const size_t x = s.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  auto side = [](std::string_view t) -> std::optional<int> {
    if (t.empty() || t.size() > 5) return std::nullopt;
    int v = 0;
    for (char c : t) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + (c - '0');
    }
    if (v < 16 || v > 16384) return std::nullopt;
    return v;
  };
  auto w = side(s.substr(0, x)), h = side(s.substr(x + 1));
  if (!w || !h) return std::nullopt;
  return DisplayMode{*w, *h};
}

// The largest size the display can show: its largest mode, or its desktop when that is larger.
DisplayMode largestMode() {
  DisplayMode most = Display::desktop();
  for (const DisplayMode& m : Display::modes()) {
    most.width = std::max(most.width, m.width);
    most.height = std::max(most.height, m.height);
  }
  return most;
}

std::optional<DisplaySettings> loadDisplay() {
  const bool any = stored(kMode) || stored(kResolution) || stored(kVsync) || stored(kFrameCap);
  if (!any) return std::nullopt;
  DisplaySettings d = Display::current();
  if (auto m = readText(kMode, std::string(windowModeName(d.mode)))) {
    if (auto mode = parseWindowMode(*m))
      d.mode = *mode;
    else
      fallBack(kMode, inQuotes(*m) + " is not windowed, fullscreen or borderless",
               std::string(windowModeName(d.mode)));
  }
  const std::string size = std::to_string(d.width) + "x" + std::to_string(d.height);
  if (auto r = readText(kResolution, size)) {
    if (auto wh = parseResolution(*r); !wh) {
      fallBack(kResolution, inQuotes(*r) + " is not WIDTHxHEIGHT of 16 to 16384 pixels", size);
    } else if (const DisplayMode most = largestMode(); wh->width > most.width || wh->height > most.height) {
      fallBack(kResolution,
               *r + " is larger than the display's " + std::to_string(most.width) + "x" +
                   std::to_string(most.height),
               size);
    } else {
      d.width = wh->width;
      d.height = wh->height;
    }
  }
  d.vsync = readInt(kVsync, 0, 1, d.vsync ? 1 : 0) != 0;
  d.frameCap = readInt(kFrameCap, 0, 1000, d.frameCap);
  if (d.frameCap > 0 && d.frameCap < 10) {
    fallBack(kFrameCap, std::to_string(d.frameCap) + " is below 10 frames a second", "no cap");
    d.frameCap = 0;
  }
  return d;
}

}  // namespace

const char* touchButtonsName(TouchButtons mode) {
  switch (mode) {
    case TouchButtons::Auto:
      return "auto";
    case TouchButtons::Never:
      return "never";
    case TouchButtons::Always:
      break;
  }
  return "always";
}

int defaultEffectsVolume() {
  if (!Settings::Has("audio.effectsVolume")) return 80;
  const float f = Settings::GetFloat("audio.effectsVolume");
  // A setting of 0.8 gives 80; rounding avoids losing a percent when the float product falls just
  // short of a whole number.
  return std::clamp(static_cast<int>(std::lround(f * 100)), 0, 100);
}

void ensureLoaded() {
  if (state().loadedFor != Engine::generation()) load();
}

void load() {
  State& s = state();
  s.loadedFor = Engine::generation();
  s.v = Values{};
  s.v.musicVolume = readInt(kMusic, 0, 100, 100);
  s.v.effectsVolume = readInt(kEffects, 0, 100, defaultEffectsVolume());
  if (auto t = readText(kTouch, "always")) {
    if (auto m = parseTouch(*t))
      s.v.touchButtons = *m;
    else
      fallBack(kTouch, inQuotes(*t) + " is not always, auto or never", "always");
  }
  applyVolumes();
  // Only a stored choice overrides the setting; without one the setting (or a test's choice) holds.
  if (PlayerPrefs::HasKey(kPromo)) {
    const int none = -1;
    if (const int on = readInt(kPromo, 0, 1, none); on != none) ads::setCardsOn(on == 1);
  }
  s.v.display = loadDisplay();
  if (s.v.display && Display::chosenOnCommandLine()) {
    Debug::Log("options: the command line chose the window; the stored display waits for the next start");
  } else if (s.v.display && !(*s.v.display == Display::current()))
    if (auto r = Display::apply(*s.v.display); !r) {
      Debug::LogWarning("options: the stored display cannot be set (" + r.error() +
                        "); keeping the current one");
      s.v.display = Display::current();
    }
  keyBindings::load();
}

const Values& values() {
  ensureLoaded();
  return state().v;
}

void setMusicVolume(int percent) {
  ensureLoaded();
  // Clamped before it is written, so the stored number passes readInt's range check at the next
  // start.
  state().v.musicVolume = std::clamp(percent, 0, 100);
  PlayerPrefs::SetInt(kMusic, state().v.musicVolume);
  applyVolumes();
}

void setEffectsVolume(int percent) {
  ensureLoaded();
  state().v.effectsVolume = std::clamp(percent, 0, 100);
  PlayerPrefs::SetInt(kEffects, state().v.effectsVolume);
  applyVolumes();
}

void setTouchButtons(TouchButtons mode) {
  ensureLoaded();
  state().v.touchButtons = mode;
  PlayerPrefs::SetString(kTouch, touchButtonsName(mode));
}

bool promoCards() { return ads::cardsOn(); }

void setPromoCards(bool on) {
  ensureLoaded();
  ads::setCardsOn(on);
  PlayerPrefs::SetInt(kPromo, on ? 1 : 0);
  Debug::Log(std::string("options: promotional cards ") + (on ? "on" : "off"));
}

void storeDisplay(const DisplaySettings& d) {
  ensureLoaded();
  state().v.display = d;
  PlayerPrefs::SetString(kMode, std::string(windowModeName(d.mode)));
  // The same WIDTHxHEIGHT form that loadDisplay() parses; the two must change together.
  PlayerPrefs::SetString(kResolution, std::to_string(d.width) + "x" + std::to_string(d.height));
  PlayerPrefs::SetInt(kVsync, d.vsync ? 1 : 0);
  PlayerPrefs::SetInt(kFrameCap, d.frameCap);
}

}  // namespace options
