/*
 * Keeps the player's online choice in PlayerPrefs and builds the client from it: setOnline checks
 * and stores, enabled and serverAddress read back, and connect yields a client only when both the
 * choice and a folder are there.
 */
#include "game/online/online_settings.h"

#include <cctype>

#include "engine/application.h"
#include "engine/player_prefs.h"

namespace online {

namespace {
constexpr const char* kEnabled = "online.enabled";
constexpr const char* kServer = "online.server";

std::string addressProblem(const std::string& a) {
  // rfind with position 0 can match only at the start, so it serves as a prefix test.
  const bool http = a.rfind("http://", 0) == 0, https = a.rfind("https://", 0) == 0;
  if (!http && !https) return "a server address starts with http:// or https://";
  const std::string rest = a.substr(http ? 7 : 8);
  if (rest.empty() || rest.size() > 200) return "a server address names a host";
  for (unsigned char c : rest)
    if (!std::isalnum(c) && c != '.' && c != '-' && c != ':' && c != '[' && c != ']' && c != '/')
      return "a server address holds only a host, a port and a path";
  return {};
}
}  // namespace

bool enabled() { return engine::PlayerPrefs::GetInt(kEnabled) == 1 && !serverAddress().empty(); }

std::string serverAddress() { return engine::PlayerPrefs::GetString(kServer); }

engine::Result<void> setOnline(bool on, const std::string& address) {
  if (on) {
    // The address is checked before anything is stored, so a refused one leaves the old address
    // and switch as they were.
    if (std::string why = addressProblem(address); !why.empty()) return engine::Error{why};
    engine::PlayerPrefs::SetString(kServer, address);
  }
  engine::PlayerPrefs::SetInt(kEnabled, on ? 1 : 0);
  return {};
}

std::string folder() {
  const std::string d = engine::Application::persistentDataPath();
  return d.empty() ? d : d + "/online";
}

std::unique_ptr<RanksClient> connect() {
  if (!enabled() || folder().empty()) return nullptr;
  return std::make_unique<RanksClient>(folder(), serverAddress());
}

void goOnline(RanksClient& client, const std::string& name,
              const std::function<void(engine::Result<Account>)>& done) {
  client.signIn(name, [done](engine::Result<Account> a) {
    // Announced before `done`, so the game already counts as signed in when the caller's callback
    // runs.
    if (a) announceSignIn();
    done(std::move(a));
  });
}

}  // namespace online
