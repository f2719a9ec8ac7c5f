#pragma once
// Whether the game talks to a rankings server, and which: saved keys of their own
// ("online.enabled", "online.server"), off and empty until the player sets them.

#include <functional>
#include <memory>
#include <string>

#include "engine/result.h"
#include "game/online/ranks_client.h"

namespace online {

/// True once the player turned online on and a server address is stored.
bool enabled();
/// The stored server address ("http://ranks.example.org:8480"), empty when none.
std::string serverAddress();
/// Turns online on with `address` (http:// or https://, a host, an optional port) or off (address kept).
engine::Result<void> setOnline(bool on, const std::string& address);
/// The folder of the account and the upload queue under the data folder, empty when nothing is saved.
std::string folder();
/// A client of the stored server, or nullptr while online is off or nothing is saved (then nothing is sent).
std::unique_ptr<RanksClient> connect();
/// Goes online: signs in (a new player named `name` on first use) and, once the server agreed, tells
/// the game as a sign-in does (announceSignIn).
void goOnline(RanksClient& client, const std::string& name,
              const std::function<void(engine::Result<Account>)>& done);

}  // namespace online
