// The table of shipped settings' types and ranges (see setting_ranges.h).

#include "storage/setting_ranges.h"

namespace engine {
namespace {

using T = SettingType;
// Typed double because it fills the max column, which serves numeric limits and byte counts alike.
// The limit is inclusive: checkRange accepts a string of exactly 1024 bytes and refuses one of
// 1025.
constexpr double kText = 1024;  // longest string setting, bytes: ids, hosts, paths and URLs are far shorter

// clang-format off
constexpr SettingRange kRanges[] = {
  // key                                type       min   max
  {"physics.solverIterations",         T::Int,    1,    100},
  {"time.maximumDeltaTime",            T::Float,  0.02, 1},
  {"screen.width",                     T::Int,    16,   16384},
  {"screen.height",                    T::Int,    16,   16384},
  {"input.mouseAsTouch",               T::Bool},
  {"audio.effectsVolume",              T::Float,  0,    1},
  {"moregames.host",                   T::String, 1,    253},
  {"moregames.feedPath",               T::String, 1,    kText},
  {"moregames.connectTimeoutSeconds",  T::Int,    1,    120},
  {"moregames.timeoutSeconds",         T::Int,    1,    600},
  {"developer.pageUrl",                T::String, 1,    kText},
  {"ads.enabled",                      T::Bool},
  {"bests.enabled",                    T::Bool},
  {"ghost.enabled",                    T::Bool},
  {"ads.networkA.interstitialUnitId",  T::String, 0,    kText},
  {"ads.networkB.appKey",              T::String, 0,    kText},
  {"ads.networkC.placementId",         T::String, 0,    kText},
  {"ads.video.gameId",                 T::String, 0,    kText},
  {"playgames.leaderboardId",          T::String, 0,    kText},
  {"playgames.achievement1Id",         T::String, 0,    kText},
  {"playgames.achievement2Id",         T::String, 0,    kText},
  {"playgames.achievement3Id",         T::String, 0,    kText},
  {"playgames.achievement4Id",         T::String, 0,    kText},
  {"playgames.achievement5Id",         T::String, 0,    kText},
};
// clang-format on

}  // namespace

// The span views the static table without copying it, so it and its rows stay valid for the whole
// run.
std::span<const SettingRange> settingRanges() { return kRanges; }

// The pointer returned refers into the static table, so a caller may keep it and must not free it.
const SettingRange* findSettingRange(std::string_view key) {
  // The comparison is exact and case-sensitive, and the first match wins: a second row for the
  // same key would never be reached.
  for (const SettingRange& r : kRanges)
    if (r.key == key) return &r;
  // A missing row is an ordinary answer, not an error: checkRange then leaves the value as it is.
  return nullptr;
}

}  // namespace engine
