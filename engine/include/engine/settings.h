#pragma once
// Settings: the game's fixed configuration, a flat JSON object of key → bool,
// int, float or string read from assets/settings.json at start and overridable
// per run with --setting KEY=VALUE. Each key keeps the type its JSON value has;
// a shipped key must also have the type and range its row in the engine's
// range table gives (docs/settings.md), or the load or override is refused.
// Asking for a key that does not exist, or with the wrong type, is a programming
// error; Has() is there for code that must probe.
//
// Loaded before an engine exists, they are what every engine starts with; a
// running engine reads and changes its own copy, so an override made in one
// run never reaches the next.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace engine {

/// Read access to the loaded settings, and the loading used at start.
namespace Settings {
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
