/*
 * Holds the services in use and the player's choice of cards in two function-local statics that
 * start empty. services() fills the first on demand, and resetRun() empties both.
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
std::optional<bool>& chosen() {
  static std::optional<bool> c;
  return c;
}
}  // namespace

Services& services() {
  // The returned reference points into the stored set, so take it afresh after resetRun() rather
  // than keep it.
  if (!installed()) installLocal();
  return *installed();
}

void install(Services s) {
  assert(s.networkA && s.networkB && s.networkC && s.video && s.playGames);
  installed() = std::move(s);
}

void installLocal() { install(makeLocalServices()); }

bool cardsOn() {
  // A stored false counts as a choice too, so it overrides an "ads.enabled" of true.
  if (chosen()) return *chosen();
  return engine::Settings::Has("ads.enabled") && engine::Settings::GetBool("ads.enabled");
}

void setCardsOn(bool on) { chosen() = on; }

void resetRun() {
  installed().reset();
  chosen().reset();
}

std::string setting(const std::string& key) {
  if (!engine::Settings::Has(key)) {
    engine::Debug::LogError("settings: \"" + key + "\" is missing from assets/settings.json");
    return {};
  }
  return engine::Settings::GetString(key);
}

}  // namespace ads
