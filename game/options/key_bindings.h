#pragma once
// The player's keys. Every action the keyboard or a gamepad can do has three
// slots (two keys and a gamepad button); each slot stands for one of the key
// names the game reads ("Up", "W", "GamepadRightTrigger"…). Rebinding a slot
// makes the device key the player chose report that name instead, before the
// input recorder or any component sees it, so the game's code, input scripts and
// recordings keep the default names whatever the bindings are.
//
// The menu and the ride read some of the same names (the arrows), so the
// bindings apply per context: in the ride only the ride's and the shared
// actions count, in the menu only the menu's and the shared ones. A default key
// moved away from its slot reports nothing in that context.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace keyBindings {

/// Everything the player can rebind.
enum class Action {
  Throttle,
  Brake,
  LeanBack,
  LeanForward,
  Pause,
  Retry,
  MenuUp,
  MenuDown,
  MenuLeft,
  MenuRight,
  Confirm,
  Back,
};
constexpr int kActionCount = 12;
/// Slots of an action: two keyboard keys, then one gamepad button.
constexpr int kSlots = 3;
constexpr int kPadSlot = 2;

/// Where the game is: the bindings of this context report, the others' do not.
enum class Context { Menu, Ride };

/// One action's bound device keys, by slot (empty: unbound).
using Binding = std::array<std::string, kSlots>;

/// The action's name in the stored key ("throttle", "menuUp"…).
std::string_view actionId(Action a);
/// The action as the options page shows it ("THROTTLE").
std::string_view actionLabel(Action a);
/// True when the action counts in context `c`.
bool inContext(Action a, Context c);
/// The action's default keys.
Binding defaults(Action a);
/// True for the names of gamepad buttons and triggers.
bool isGamepadKey(std::string_view name);
/// The canonical spelling of a key a slot may hold, or nullopt (unknown, or the wrong device for the slot).
std::optional<std::string> slotKey(std::string_view name, int slot);
/// Every key name the options page listens for while it waits for a new key, keyboard then gamepad.
const std::vector<std::string>& bindableKeys();

/// The bindings in force now.
const Binding& binding(Action a);
/// Binds slot `slot` of `a` to `key` (canonical, "" unbinds), pushes the key map and stores it.
void bind(Action a, int slot, const std::string& key);
/// Every action back to its default keys (and the stored bindings removed).
void resetToDefaults();
/// Switches the context and pushes its key map.
void setContext(Context c);
/// The context in force.
Context context();

/// Other actions sharing a context with `a` that have `key` bound (the options page warns of them).
std::vector<Action> conflicts(Action a, const std::string& key);

/// The device key → game key names map of context `c` for bindings `all` (what Input::SetKeyMap gets).
std::unordered_map<std::string, std::vector<std::string>> keyMapFor(
    const std::array<Binding, kActionCount>& all, Context c);

/// Reads the stored bindings (a bad one falls back to its defaults with one log line) and pushes the map.
void load();
/// The defaults in the menu context, as at program start, without touching the saved keys or the
/// engine's key map (a run's start; the engine is not running yet).
void resetRun();
/// The stored value of one action's binding ("Up,W,GamepadRightTrigger").
std::string encode(const Binding& b);

}  // namespace keyBindings
