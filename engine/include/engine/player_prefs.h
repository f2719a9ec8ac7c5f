#pragma once
// Saved preferences: small int and string values by key that outlive the game.
// Every write is visible to the next read at once and is on disk before the
// call returns, so a killed game keeps it. Main thread only.

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// A stored preference value: an int or a string (a key holds one kind at a time).
using PrefValue = std::variant<int, std::string>;

/// The game's persistent key → value store.
namespace PlayerPrefs {
/// The int stored under `key`; `defaultValue` when absent or stored as a string.
int GetInt(std::string_view key, int defaultValue = 0);
/// Stores `value` under `key` as an int (replacing any string held there).
void SetInt(std::string_view key, int value);
/// The string stored under `key`; `defaultValue` when absent or stored as an int.
std::string GetString(std::string_view key, std::string_view defaultValue = "");
/// Stores `value` under `key` as a string (replacing any int held there).
void SetString(std::string_view key, std::string_view value);
/// True when `key` holds a value of either kind.
bool HasKey(std::string_view key);
/// Removes `key` (nothing happens when it is absent).
void DeleteKey(std::string_view key);
/// Removes every key.
void DeleteAll();
/// Every key with its value, sorted by key (for the headless dump).
std::vector<std::pair<std::string, PrefValue>> All();
}  // namespace PlayerPrefs

}  // namespace engine
