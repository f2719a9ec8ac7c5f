#pragma once
// The type and allowed range of every shipped setting, one row per key.
//
// A setting whose key has a row must have the row's type and lie in its range,
// both in assets/settings.json and in a --setting override; otherwise the start
// stops with an error naming the key. Numbers are ranged so no value can hang
// or break a module (a solver iteration count of 2^31 stalls the first physics
// step). Keys without a row keep the loose rule: any bool, number or string.
//
// Adding a setting: one row in setting_ranges.cpp, its value in
// assets/settings.json, its line (with the same range) in docs/settings.md.
// A test checks the three agree.

#include <span>
#include <string_view>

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

/// Every row, in the order of docs/settings.md.
std::span<const SettingRange> settingRanges();
/// The row for `key`, or nullptr when it has none.
const SettingRange* findSettingRange(std::string_view key);

}  // namespace engine
