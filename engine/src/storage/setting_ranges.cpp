// The table of the engine's settings' types and ranges, and the rows the game registers
// (see setting_ranges.h).

#include "storage/setting_ranges.h"

#include <deque>
#include <string>
#include <vector>

namespace engine {
namespace {

using T = SettingType;
// clang-format off
constexpr SettingRange kRanges[] = {
  // key                                type       min   max
  {"physics.solverIterations",         T::Int,    1,    100},
  {"time.maximumDeltaTime",            T::Float,  0.02, 1},
  {"screen.width",                     T::Int,    16,   16384},
  {"screen.height",                    T::Int,    16,   16384},
  {"input.mouseAsTouch",               T::Bool},
  {"audio.effectsVolume",              T::Float,  0,    1},
};
// clang-format on

// Registered rows; a deque so the rows (and the keys their views point into) never move.
struct Registered {
  std::deque<std::string> keys;
  std::deque<SettingRange> rows;
};
Registered& registered() {
  static Registered r;
  return r;
}

bool sameRow(const SettingRange& a, const SettingRange& b) {
  return a.type == b.type && (a.type == SettingType::Bool || (a.min == b.min && a.max == b.max));
}

}  // namespace

// The span views the static table without copying it, so it and its rows stay valid for the whole
// run.
std::span<const SettingRange> settingRanges() { return kRanges; }

const SettingRange* findSettingRange(std::string_view key) {
  for (const SettingRange& r : kRanges)
    if (r.key == key) return &r;
  for (const SettingRange& r : registered().rows)
    if (r.key == key) return &r;
  return nullptr;
}

Result<void> addSettingRanges(std::span<const SettingRange> rows) {
  // Every row is checked before any is added, so a refused table leaves none of its rows behind.
  std::vector<const SettingRange*> fresh;
  for (size_t i = 0; i < rows.size(); ++i) {
    const SettingRange& r = rows[i];
    const std::string where =
        "setting range row " + std::to_string(i + 1) + " (\"" + std::string(r.key) + "\"): ";
    if (r.key.empty()) return Error{where + "empty key"};
    if (r.type != SettingType::Bool && !(r.min <= r.max)) return Error{where + "min is above max"};
    const SettingRange* known = findSettingRange(r.key);
    for (const SettingRange* f : fresh)
      if (f->key == r.key) known = f;
    if (known && !sameRow(*known, r)) return Error{where + "the key already has a different range"};
    if (!known) fresh.push_back(&r);
  }
  Registered& reg = registered();
  for (const SettingRange* r : fresh) {
    reg.keys.emplace_back(r->key);
    SettingRange row = *r;
    row.key = reg.keys.back();
    reg.rows.push_back(row);
  }
  return {};
}

}  // namespace engine
