#pragma once
// The type and allowed range of every setting that has one: the engine's own keys
// here, the game's added with Settings::RegisterRanges.
//
// A setting whose key has a row must have the row's type and lie in its range,
// both in assets/settings.json and in a --setting override; otherwise the start
// stops with an error naming the key. Numbers are ranged so no value can hang
// or break a module (a solver iteration count of 2^31 stalls the first physics
// step). Keys without a row keep the loose rule: any bool, number or string.
//
// Adding an engine setting: one row in setting_ranges.cpp, its value in
// assets/settings.json, its line (with the same range) in docs/settings.md.
// A test checks the three agree.
//
// The registered rows are process-wide, like the start table: the settings are
// loaded before any engine exists, and the rows are the same for every run.

#include <span>
#include <string_view>

#include "engine/result.h"
#include "engine/settings.h"

namespace engine {

/// The engine's own rows, in the order of docs/settings.md.
std::span<const SettingRange> settingRanges();
/// The row for `key` (the engine's or a registered one), or nullptr when it has none.
const SettingRange* findSettingRange(std::string_view key);
/// Adds registered rows (see Settings::RegisterRanges).
Result<void> addSettingRanges(std::span<const SettingRange> rows);

}  // namespace engine
