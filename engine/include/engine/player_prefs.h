#pragma once
// Saved preferences: small int and string values by key that outlive the game.
// Every write is visible to the next read at once and is on disk before the
// call returns, so a killed game keeps it. Main thread only.

#include <optional>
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
/// Why a value stored under `key` reads as absent ("9999999999 is beyond 32 bits"); nullopt when none is.
std::optional<std::string> Unusable(std::string_view key);
/// Removes `key` (nothing happens when it is absent).
void DeleteKey(std::string_view key);
/// Removes every key.
void DeleteAll();
/// Adds `by` to the int under `key` (absent or a string counts as 0) in one step no other process can split
/// (two games adding at once both count); the sum is clamped to the int range. Never blocks the frame for
/// long.
void AddInt(std::string_view key, int by);
/// True when the values outlive the run (false: a memory-only store, by choice or because the file failed).
bool IsSaved();
/// Every key with its value, sorted by key (for the headless dump).
std::vector<std::pair<std::string, PrefValue>> All();
}  // namespace PlayerPrefs

}  // namespace engine
