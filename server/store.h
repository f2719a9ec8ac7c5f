#pragma once
// The rankings' storage: players, the verification queue and verified rides, in one SQLite
// file. Every change is one transaction, so a kill -9 leaves each upload either queued or not,
// and a verdict either recorded with its board row or not at all.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/sqlite_db.h"

namespace server {

/// A player as others see it.
struct Player {
  std::int64_t id = 0;
  std::string name;
};

/// One upload and where its verification stands.
struct Job {
  std::int64_t id = 0;
  std::int64_t player = 0;
  std::string level, bike;
  std::string levelHash, build;  ///< 16 hex digits each
  std::string state;             ///< "queued", "running", "accepted" or "refused"
  std::string reason;            ///< why it was refused (empty otherwise)
  int claimedHundredths = 0;     ///< the time the file says, hundredths of a second (never ranked)
  int verifiedHundredths = -1;   ///< the time the verifier measured, hundredths; -1 until accepted
  int attempts = 0;              ///< verifier runs started on it
};

/// A job taken by the verifier, with its file.
struct ClaimedJob {
  Job job;
  std::string replay;
};

/// One row of a board.
struct BoardRow {
  std::int64_t position = 0;  ///< 1 for the fastest
  std::int64_t ride = 0;      ///< the ride's id (its replay: GET /v1/rides/ID/replay)
  std::int64_t player = 0;
  std::string name, bike;
  int hundredths = 0;
};

/// The board of a level for one level hash and build: each player's best, fastest first.
struct Board {
  std::vector<BoardRow> top;     ///< the first rows (at most the limit asked for)
  std::vector<BoardRow> around;  ///< the asking player's row and its neighbours (empty when not on it)
  std::int64_t entries = 0;      ///< players on the board
  std::optional<std::int64_t> myPosition;
};

class Store {
 public:
  /// Opens or creates the file; throws DbError.
  explicit Store(const std::string& path);

  /// A new player with a fresh secret (returned once, stored as its hash); nullopt when the name is taken.
  std::optional<std::pair<Player, std::string>> createPlayer(const std::string& name);
  /// The player whose secret this is, or nullopt.
  std::optional<Player> authenticate(std::int64_t id, const std::string& secret);
  /// Renames; false when another player has the name.
  bool rename(std::int64_t id, const std::string& name);
  std::optional<Player> player(std::int64_t id);

  /// Queues an upload (`sha` its content hash). The same file again returns the first job, so a
  /// client retrying after a lost answer counts nothing twice. Second: true when newly queued.
  std::pair<Job, bool> enqueue(const Job& job, const std::string& sha, const std::string& replay);
  std::optional<Job> job(std::int64_t id);
  /// Takes the oldest queued job for one of the builds given (hex), marking it running.
  std::optional<ClaimedJob> claim(const std::vector<std::string>& builds);
  /// Records a verdict and, when accepted, the board row, in one transaction; a job no longer running
  /// (already decided) is left as it is.
  void decide(std::int64_t job, bool accepted, int hundredths, const std::string& reason);
  /// Puts a running job back in the queue (its verifier was killed from outside); `countRun` false takes
  /// back the run claim() counted (the run never started).
  void requeue(std::int64_t job, bool countRun = true);
  /// At start: jobs left running by a killed server go back in the queue. Returns how many.
  int recoverRunning();
  /// Queued or running jobs.
  std::int64_t pending();

  /// The board of `level` for a level hash and build; `bike` empty for the best over every bike.
  Board board(const std::string& level, const std::string& bike, const std::string& levelHash,
              const std::string& build, std::optional<std::int64_t> me, int limit, int aroundRows);
  /// The level hash of the newest accepted ride of `level` on `build`, empty when none.
  std::string newestLevelHash(const std::string& level, const std::string& build);
  /// The replay file of an accepted ride, nullopt when there is no such ride.
  std::optional<std::string> rideReplay(std::int64_t ride);

 private:
  std::optional<Job> jobLocked(std::int64_t id);
  std::mutex m_;
  Db db_;
};

}  // namespace server
