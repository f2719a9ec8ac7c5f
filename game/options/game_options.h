#pragma once
// The options page's values: music and effects volume, the display, the touch
// buttons, the promotional cards and (in key_bindings.h) the keys. Each lives in the preference store
// under a key of its own ("options.…", docs/options.md), is applied the moment
// it changes and again at the next start. A stored value that cannot be used
// (another type, out of range, an unknown word) is replaced by its default with
// one log line naming the key, and is left in the store untouched.

#include <optional>
#include <string>

#include "engine/display.h"

namespace options {

/// When the ride's four touch buttons show.
enum class TouchButtons {
  Always,  ///< always (the default)
  Auto,    ///< once a touch is seen, hidden while the player rides with keys or a gamepad
  Never,   ///< never
};

/// Every option but the keys, as in force now.
struct Values {
  int musicVolume = 100;   ///< percent, 0 to 100
  int effectsVolume = 80;  ///< percent, 0 to 100 (default: the setting "audio.effectsVolume")
  TouchButtons touchButtons = TouchButtons::Always;
  /// The stored display, when one is stored; a run without one, or whose command line chose the window,
  /// keeps the display it started with.
  std::optional<engine::DisplaySettings> display;
};

/// Loads every option once per run (later calls do nothing) and applies them: volumes to the audio
/// groups, the stored display to the window, the keys to the input. Called by the scenes' first
/// components, so any first scene gets them.
void ensureLoaded();
/// Reads every option from the store and applies it now (ensureLoaded's work, whenever it is asked).
void load();
/// The values in force.
const Values& values();

/// Sets, applies and stores the music volume (clamped to 0 to 100).
void setMusicVolume(int percent);
/// Sets, applies and stores the effects volume (clamped to 0 to 100).
void setEffectsVolume(int percent);
/// Sets and stores the touch-button mode.
void setTouchButtons(TouchButtons mode);
/// True when the promotional (house-ad) cards may show: the stored choice, else the setting "ads.enabled".
bool promoCards();
/// Sets, applies and stores whether promotional cards may show.
void setPromoCards(bool on);
/// Stores display settings (already applied) for the next start.
void storeDisplay(const engine::DisplaySettings& s);

/// "always", "auto" or "never".
const char* touchButtonsName(TouchButtons mode);
/// The default effects volume: the setting "audio.effectsVolume" in percent (80 without it).
int defaultEffectsVolume();

}  // namespace options
