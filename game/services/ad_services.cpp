/*
 * Holds the single set of services the game runs with: services() fills it on first use, install()
 * swaps the whole set, and resetRun() empties it so that the next services() call builds a fresh
 * one.
 */
#include <cassert>
#include <optional>

#include "engine/debug.h"
#include "engine/settings.h"
#include "game/services/ad_networks.h"
#include "game/services/local_ads.h"

namespace ads {
namespace {
std::optional<Services>& installed() {
  static std::optional<Services> s;
  return s;
}
}  // namespace

Services& services() {
  if (!installed()) installLocal();
  return *installed();
}

void install(Services s) {
  assert(s.networkA && s.networkB && s.networkC && s.video && s.playGames);
  installed() = std::move(s);
}

void installLocal() {
  // A missing setting counts as on, so only an explicit false selects the networks that never
  // fill.
  const bool on = !engine::Settings::Has("ads.enabled") || engine::Settings::GetBool("ads.enabled");
  install(on ? makeLocalServices() : makeEmptyServices());
}

void resetRun() { installed().reset(); }

std::string setting(const std::string& key) {
  if (!engine::Settings::Has(key)) {
    engine::Debug::LogError("settings: \"" + key + "\" is missing from assets/settings.json");
    return {};
  }
  return engine::Settings::GetString(key);
}

}  // namespace ads
