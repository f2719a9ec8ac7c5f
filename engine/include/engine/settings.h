#pragma once
// Settings: the game's fixed configuration, a flat JSON object of key → bool,
// int, float or string read from assets/settings.json at start and overridable
// per run with --setting KEY=VALUE. Each key keeps the type its JSON value has;
// a key with a range row — the engine's own, or one the game registers before
// it loads the file — must also have the row's type and range (docs/settings.md),
// or the load or override is refused.
// Asking for a key that does not exist, or with the wrong type, is a programming
// error; Has() is there for code that must probe.
//
// Loaded before an engine exists, they are what every engine starts with; a
// running engine reads and changes its own copy, so an override made in one
// run never reaches the next.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace engine {

/// The value type a setting must have.
enum class SettingType { Bool, Int, Float, String };

/// One setting's type and range.
struct SettingRange {
  std::string_view key;  ///< the setting's key
  SettingType type;      ///< the type its value must have
  double min = 0;        ///< Int, Float: least value; String: least length in bytes; Bool: unused
  double max = 0;        ///< Int, Float: greatest value; String: greatest length in bytes; Bool: unused
};

/// Read access to the loaded settings, and the loading used at start.
namespace Settings {
/// Adds the game's rows to the range table, for every later load and override in this process (call it
/// before the settings file is loaded). The rows are copied. Refused, with nothing added, when a row has
/// an empty key or min above max, or names a key that already has a different row; a row already there
/// unchanged is fine (a second run in one process registers again).
Result<void> RegisterRanges(std::span<const SettingRange> rows);
/// Replaces all settings with those of a JSON file; on error nothing changes.
Result<void> Load(const std::filesystem::path& file);
/// As Load, from text; `originName` names the source in error messages.
Result<void> LoadFromString(std::string_view text, std::string_view originName);
/// Applies one "KEY=VALUE" override to a known key, parsed as that key's type; on error nothing changes.
Result<void> Override(std::string_view keyEqualsValue);
/// Forgets every setting (tests).
void Clear();

/// True when `key` is a setting.
bool Has(std::string_view key);
/// An int setting.
int GetInt(std::string_view key);
/// A float or int setting, as a float.
float GetFloat(std::string_view key);
/// A string setting.
std::string GetString(std::string_view key);
/// A bool setting.
bool GetBool(std::string_view key);
/// Every setting's key, sorted.
std::vector<std::string> Keys();
}  // namespace Settings

}  // namespace engine
