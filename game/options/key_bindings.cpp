/*
 * Turns the player's key choices into the table the input layer uses to rename device keys. A
 * fixed table gives each action slot its default key and the game key name it reports. One shared
 * state holds the bindings and the context, and load, bind, resetToDefaults and setContext end by
 * rebuilding the complete key map from that state and pushing it. Bindings are kept in the
 * preference store as one text row per action, and an action on its defaults has no row.
 */
#include "game/options/key_bindings.h"

#include <algorithm>

#include "engine/debug.h"
#include "engine/input.h"
#include "engine/player_prefs.h"

using namespace engine;

namespace keyBindings {

namespace {

// Shared counts in both contexts, the other two in one each; inContext does the translation.
enum Where { Shared, MenuOnly, RideOnly };

struct Slot {
  const char* reports;     // the game's key name this slot stands for
  const char* defaultKey;  // the device key bound by default ("" none)
};
struct Info {
  const char* id;
  const char* label;
  Where where;
  Slot slots[kSlots];
};

// The game reads these names; a slot with no default key still reports its name once bound.
constexpr Info kActions[kActionCount] = {
    {"throttle",
     "THROTTLE",
     RideOnly,
     {{"Up", "Up"}, {"W", "W"}, {"GamepadRightTrigger", "GamepadRightTrigger"}}},
    {"brake",
     "BRAKE",
     RideOnly,
     {{"Down", "Down"}, {"S", "S"}, {"GamepadLeftTrigger", "GamepadLeftTrigger"}}},
    {"leanBack", "LEAN BACK", RideOnly, {{"Left", "Left"}, {"A", "A"}, {"Left", ""}}},
    {"leanForward", "LEAN FORWARD", RideOnly, {{"Right", "Right"}, {"D", "D"}, {"Right", ""}}},
    {"pause", "PAUSE", RideOnly, {{"P", "P"}, {"P", ""}, {"GamepadStart", "GamepadStart"}}},
    {"retry", "RETRY", Shared, {{"R", "R"}, {"R", ""}, {"R", ""}}},
    {"menuUp", "MENU UP", MenuOnly, {{"Up", "Up"}, {"Up", ""}, {"GamepadUp", "GamepadUp"}}},
    {"menuDown", "MENU DOWN", MenuOnly, {{"Down", "Down"}, {"Down", ""}, {"GamepadDown", "GamepadDown"}}},
    {"menuLeft", "MENU LEFT", MenuOnly, {{"Left", "Left"}, {"Left", ""}, {"GamepadLeft", "GamepadLeft"}}},
    {"menuRight",
     "MENU RIGHT",
     MenuOnly,
     {{"Right", "Right"}, {"Right", ""}, {"GamepadRight", "GamepadRight"}}},
    {"confirm", "SELECT", Shared, {{"Return", "Return"}, {"Return", ""}, {"GamepadA", "GamepadA"}}},
    {"back", "BACK", Shared, {{"Escape", "Escape"}, {"Escape", ""}, {"GamepadB", "GamepadB"}}},
};

// The enum value is the index, so kActions must keep the order of Action; a swapped row would give
// an action another one's stored key and defaults.
const Info& info(Action a) { return kActions[static_cast<int>(a)]; }

// Throttle gives "options.keys.throttle". Changing an id cuts off the bindings stored under it:
// load would then report the old row as having no action.
std::string prefKey(Action a) { return std::string("options.keys.") + info(a).id; }

struct State {
  std::array<Binding, kActionCount> bound;
  Context context = Context::Menu;
  // Starts on the defaults, so binding() has sensible answers even before load has run.
  State() {
    for (int i = 0; i < kActionCount; ++i) bound[i] = defaults(static_cast<Action>(i));
  }
};
State& state() {
  static State s;
  return s;
}

// Sends a complete map each time, so nothing of the previous bindings or context lingers.
void push() { Input::SetKeyMap(keyMapFor(state().bound, state().context)); }

// These spellings are the canonical ones: slotKey returns them, and the map and the conflict check
// compare them exactly.
std::vector<std::string> makeBindable() {
  std::vector<std::string> v;
  for (char c = 'A'; c <= 'Z'; ++c) v.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c) v.emplace_back(1, c);
  // F11 and F12 belong to the window (fullscreen, screenshots).
  for (int i = 1; i <= 10; ++i) {
    std::string f = "F";
    f += std::to_string(i);
    v.push_back(std::move(f));
  }
  for (const char* k :
       {"Space",     "Return",     "Tab",         "Backspace",    "Delete",  "Insert",   "Home",
        "End",       "PageUp",     "PageDown",    "Up",           "Down",    "Left",     "Right",
        "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt", "Escape"})
    v.emplace_back(k);
  for (const char* k : {"GamepadA", "GamepadB", "GamepadX", "GamepadY", "GamepadStart", "GamepadBack",
                        "GamepadUp", "GamepadDown", "GamepadLeft", "GamepadRight", "GamepadLeftShoulder",
                        "GamepadRightShoulder", "GamepadLeftTrigger", "GamepadRightTrigger"})
    v.emplace_back(k);
  return v;
}

// The size test comes first because std::equal would otherwise read past a shorter b. The casts
// keep std::tolower defined for negative chars.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string_view actionId(Action a) { return info(a).id; }
std::string_view actionLabel(Action a) { return info(a).label; }

bool inContext(Action a, Context c) {
  const Where w = info(a).where;
  return w == Shared || (w == MenuOnly && c == Context::Menu) || (w == RideOnly && c == Context::Ride);
}

Binding defaults(Action a) {
  Binding b;
  for (int s = 0; s < kSlots; ++s) b[s] = info(a).slots[s].defaultKey;
  return b;
}

// substr shortens its count for a name under seven characters, so "Up" or an empty name simply
// compares unequal.
bool isGamepadKey(std::string_view name) { return name.substr(0, 7) == "Gamepad"; }

const std::vector<std::string>& bindableKeys() {
  static const std::vector<std::string> keys = makeBindable();
  return keys;
}

// Ignores case but checks the device: "leftshift" in slot 0 gives "LeftShift", while "GamepadA" in
// slot 0 or "W" in slot 2 gives nullopt.
std::optional<std::string> slotKey(std::string_view name, int slot) {
  if (slot < 0 || slot >= kSlots) return std::nullopt;
  for (const std::string& k : bindableKeys())
    if (equalsIgnoringCase(k, name)) {
      if (isGamepadKey(k) != (slot == kPadSlot)) return std::nullopt;
      return k;
    }
  return std::nullopt;
}

const Binding& binding(Action a) { return state().bound[static_cast<int>(a)]; }

// Empty slots keep their commas, so R alone becomes "R,," and load still finds three parts.
std::string encode(const Binding& b) { return b[0] + "," + b[1] + "," + b[2]; }

// `key` goes in unchecked, so callers pass a slotKey result or "".
void bind(Action a, int slot, const std::string& key) {
  if (slot < 0 || slot >= kSlots) return;
  Binding& b = state().bound[static_cast<int>(a)];
  b[slot] = key;
  // A binding back on its defaults loses its row, so it follows the table at the next load.
  if (b == defaults(a))
    PlayerPrefs::DeleteKey(prefKey(a));
  else
    PlayerPrefs::SetString(prefKey(a), encode(b));
  push();
}

void resetToDefaults() {
  for (int i = 0; i < kActionCount; ++i) {
    const Action a = static_cast<Action>(i);
    state().bound[i] = defaults(a);
    PlayerPrefs::DeleteKey(prefKey(a));
  }
  push();
}

// Replaces the bindings and the context together and deliberately skips push().
void resetRun() { state() = State{}; }

// Pushes even when the context stays the same; the options page relies on that to restore the map
// after waiting for a key.
void setContext(Context c) {
  state().context = c;
  push();
}
Context context() { return state().context; }

// The action itself is skipped, so one key in two of its own slots is no conflict. Throttle and
// menu up may both hold Up because they share no context, but R on throttle conflicts with retry,
// which counts in the ride too.
std::vector<Action> conflicts(Action a, const std::string& key) {
  std::vector<Action> out;
  if (key.empty()) return out;
  for (int i = 0; i < kActionCount; ++i) {
    const Action other = static_cast<Action>(i);
    if (other == a) continue;
    const bool shareContext = (inContext(a, Context::Menu) && inContext(other, Context::Menu)) ||
                              (inContext(a, Context::Ride) && inContext(other, Context::Ride));
    if (!shareContext) continue;
    const Binding& b = state().bound[i];
    if (std::find(b.begin(), b.end(), key) != b.end()) out.push_back(other);
  }
  return out;
}

// The first pass collects what each bound key reports, the second silences defaults that were
// moved away.
std::unordered_map<std::string, std::vector<std::string>> keyMapFor(
    const std::array<Binding, kActionCount>& all, Context c) {
  std::unordered_map<std::string, std::vector<std::string>> map;
  for (int i = 0; i < kActionCount; ++i) {
    const Action a = static_cast<Action>(i);
    if (!inContext(a, c)) continue;
    for (int s = 0; s < kSlots; ++s) {
      const std::string& key = all[i][s];
      if (key.empty()) continue;
      // One device key may serve several slots: W in throttle's first two slots reports both "Up"
      // and "W".
      auto& names = map[key];
      const std::string reports = info(a).slots[s].reports;
      // Slots of one action can report the same name, as pause's first two do, so a name is added
      // once per key.
      if (std::find(names.begin(), names.end(), reports) == names.end()) names.push_back(reports);
    }
  }
  // A default key its slot no longer holds reports nothing here (unless another slot took it).
  for (int i = 0; i < kActionCount; ++i) {
    const Action a = static_cast<Action>(i);
    if (!inContext(a, c)) continue;
    for (int s = 0; s < kSlots; ++s) {
      const std::string d = info(a).slots[s].defaultKey;
      // With throttle moved from Up to T in the ride, T reports "Up" and Up gets an empty list.
      // The count test protects a default key that another slot now uses, whose names would
      // otherwise be wiped.
      if (!d.empty() && !map.count(d)) map[d] = {};
    }
  }
  return map;
}

// A row is accepted or rejected as a whole: one bad slot sends all three back to the defaults. The
// stored text is not rewritten.
void load() {
  for (int i = 0; i < kActionCount; ++i) {
    const Action a = static_cast<Action>(i);
    Binding b = defaults(a);
    const std::string key = prefKey(a);
    if (auto why = PlayerPrefs::Unusable(key)) {
      Debug::Log("options: stored \"" + key + "\" cannot be used (" + *why + "); using the default keys " +
                 encode(b));
    } else if (PlayerPrefs::HasKey(key)) {
      // "\x01" is the fallback that marks a row which is not text; no key name contains it.
      const std::string stored = PlayerPrefs::GetString(key, "\x01");
      std::vector<std::string> parts;
      size_t start = 0;
      // Splits at commas and keeps empty parts; the last part is added after the loop, so "R,,"
      // yields "R", "" and "".
      for (size_t comma; (comma = stored.find(',', start)) != std::string::npos; start = comma + 1)
        parts.push_back(stored.substr(start, comma - start));
      parts.push_back(stored.substr(start));
      std::string why;
      if (stored == "\x01")
        why = "it is not text";
      else if (parts.size() != kSlots)
        why = "it is not three keys separated by commas";
      // Runs only while `why` is empty, so a row with the wrong number of parts is never indexed.
      for (int s = 0; why.empty() && s < kSlots; ++s) {
        if (parts[s].empty()) {
          // An empty part means the player removed the key, so it must also clear the default
          // already in b.
          b[s].clear();
        } else if (auto k = slotKey(parts[s], s)) {
          // Keeps the canonical spelling: a hand-typed "space" becomes "Space" and matches later
          // exact comparisons.
          b[s] = *k;
        } else {
          why = "\"" + Debug::Escape(parts[s], 256) + "\" is not a " +
                (s == kPadSlot ? "gamepad button" : "keyboard key");
        }
      }
      // Earlier slots may already have been overwritten, so b is set back completely.
      if (!why.empty()) {
        b = defaults(a);
        Debug::Log("options: stored \"" + key + "\" cannot be used (" + why + "); using the default keys " +
                   encode(b));
      }
    }
    state().bound[i] = b;
  }
  // A stored binding of no action (an older or a hand-edited store) is left alone, but said.
  constexpr std::string_view kPrefix = "options.keys.";
  // Action ids are matched with exact case here, unlike key names.
  for (const auto& [key, value] : PlayerPrefs::All()) {
    if (key.compare(0, kPrefix.size(), kPrefix) != 0) continue;
    bool known = false;
    for (int i = 0; i < kActionCount && !known; ++i) known = key == prefKey(static_cast<Action>(i));
    if (!known)
      Debug::Log("options: stored \"" + Debug::Escape(key, 256) + "\" cannot be used (there is no action \"" +
                 Debug::Escape(std::string_view(key).substr(kPrefix.size()), 256) + "\"); ignored");
  }
  // One push after the loop, so the input never gets a half-loaded set.
  push();
}

}  // namespace keyBindings
