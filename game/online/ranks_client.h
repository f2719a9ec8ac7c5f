#pragma once
// The game's side of the rankings server (docs/server.md): the player's account, a queue of
// rides to upload that outlives restarts and kills, boards and ride downloads. Everything goes
// through the engine's HTTP client, so answers arrive on the main thread.
//
// Nothing here sends a byte until the player has turned online on and named a server
// (online_settings.h); the caller checks that before making a client.

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/http.h"
#include "engine/result.h"

namespace online {

/// The player on a server: made on first use, kept in the data folder (0600), only its hash on the server.
struct Account {
  std::int64_t id = 0;
  std::string name;
  std::string secret;  ///< 64 hex digits
};

/// What an upload queue flush did.
struct FlushResult {
  int sent = 0;     ///< files the server took (queued for verification or known already)
  int refused = 0;  ///< files the server refused for good (4xx other than 429); they are dropped
  int left = 0;     ///< files still queued (the server did not answer, or asked to wait)
  std::vector<std::int64_t> jobs;  ///< the jobs of the files sent
  std::string lastError;           ///< the last failure's text, empty when none
};

class RanksClient {
 public:
  /// `folder` holds the account and the upload queue (made as needed); `server` is "http://host:port".
  RanksClient(std::string folder, std::string server, engine::HttpOptions opts = {});
  /// Aborts the calls in flight: their callbacks never run.
  ~RanksClient();
  RanksClient(const RanksClient&) = delete;
  RanksClient& operator=(const RanksClient&) = delete;

  /// The account stored for this server, nullopt before the first sign-in.
  std::optional<Account> account() const;
  /// Signs in: the stored account, or a new player named `name` made on the server and stored.
  void signIn(const std::string& name, const std::function<void(engine::Result<Account>)>& done);
  /// Renames the signed-in player.
  void rename(const std::string& name, const std::function<void(engine::Result<void>)>& done);

  /// Adds a replay file's text to the upload queue (durably, before returning); the oldest file goes when
  /// the queue holds `maxQueued` already.
  engine::Result<void> queueUpload(const std::string& replay);
  /// Files waiting in the queue.
  int queued() const;
  /// Sends the queued files one after the other; a file leaves the queue only once the server answered it.
  void flush(const std::function<void(FlushResult)>& done);

  /// A job's state ({"state": "queued" | "running" | "accepted" | "refused", …}).
  void job(std::int64_t id, const std::function<void(engine::Result<nlohmann::json>)>& done);
  /// The board of `level` (bike empty: every bike), with the signed-in player's rank.
  void board(const std::string& level, const std::string& bike,
             const std::function<void(engine::Result<nlohmann::json>)>& done);
  /// The replay file of a listed ride (race it as a ghost, or watch it).
  void rideReplay(std::int64_t ride, const std::function<void(engine::Result<std::string>)>& done);

  /// Most files the queue keeps.
  static constexpr int maxQueued = 64;

 private:
  void call(engine::HttpCall c, std::function<void(engine::HttpRequest&)> done);
  std::string authHeader() const;
  std::vector<std::string> queueFiles() const;
  void flushNext(const std::shared_ptr<FlushResult>& r, const std::function<void(FlushResult)>& done);

  std::string folder_, server_;
  engine::HttpOptions opts_;
  std::vector<std::shared_ptr<engine::HttpRequest>> inFlight_;
};

/// The error a server answer carries: its JSON "error", or the transport's.
std::string answerError(const engine::HttpRequest& r);

/// Tells the game a sign-in went through: authenticationSucceededEvent on GSConfig ("GameConfigs") and on
/// the screen in view that shows the sign-in button ("Menu", "ResultsScreen"), as any sign-in flow does.
void announceSignIn();

}  // namespace online
