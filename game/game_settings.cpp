// The game's settings' types and ranges (see game_settings.h).

#include "game/game_settings.h"

namespace {

using T = engine::SettingType;
// Upper bound of the feed path, page URL and ID rows; the host row has its own tighter 253. Rows
// with a minimum of 0 accept an empty string, so an ad or Play Games ID may stay blank, while the
// host, the feed path and the page URL need at least one character.
constexpr double kText = 1024;  // longest string setting, bytes: ids, hosts, paths and URLs are far shorter

// clang-format off
constexpr engine::SettingRange kRanges[] = {
  // key                                type       min   max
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

// The span views the constant table, which lives for the whole run, and takes its length from the
// array, so an added row needs no count changed.
std::span<const engine::SettingRange> gameSettingRanges() { return kRanges; }

// The engine's result goes back unchanged, so a refusal reaches the caller.
engine::Result<void> registerGameSettings() { return engine::Settings::RegisterRanges(kRanges); }
