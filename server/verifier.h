#pragma once
// Verification: each queued upload is ridden again by the game of the build that recorded it,
// as a child process (`stuntbike --headless --replay FILE`) in a scratch data folder, with a
// wall-clock and CPU limit, an address-space and output cap, and no network. Only the time
// that child measured reaches the board.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "server/store.h"

namespace server {

/// Limits of one verification run.
struct VerifyLimits {
  double baseSeconds = 10;  ///< wall-clock allowance besides the ride, seconds (loading the level)
  double rideFactor = 3;    ///< times the ride's own length allowed on top, wall-clock
#ifdef STUNTBIKE_VERIFY_NO_MEMORY_CAP
  std::uint64_t memoryMiB = 0;  ///< address-space cap of the child, MiB (0: none)
#else
  std::uint64_t memoryMiB = 1024;  ///< address-space cap of the child, MiB (0: none)
#endif
  std::uint64_t outputMiB = 8;  ///< largest log the child may write, MiB
  int maxAttempts = 3;          ///< runs cut from outside (a kill) before the job is refused
};

/// What one run of a replay decided.
struct Verdict {
  /// Interrupted: killed from outside, run again (a few times); Unavailable: this server could not run
  /// the game at all (no scratch space, no network namespace, no binary), run again later, never refused.
  enum class Kind { Accepted, Refused, Interrupted, Unavailable } kind = Kind::Refused;
  int hundredths = 0;  ///< measured, when accepted
  std::string reason;  ///< why refused or interrupted
};

/// The game binaries this server verifies with, by the FNV-1a hash of each binary (its replays'
/// `build`), as 16 hex digits.
class VerifierSet {
 public:
  /// Registers a binary; an error names the file when it cannot be read.
  std::string add(const std::string& path);
  bool has(const std::string& build) const { return bins_.count(build) != 0; }
  const std::string& binary(const std::string& build) const { return bins_.at(build); }
  std::vector<std::string> builds() const;
  /// The first registered build (the default board), empty when none.
  const std::string& primary() const { return primary_; }

 private:
  std::map<std::string, std::string> bins_;
  std::string primary_;
};

/// Rides `replay` (file text) again with `binary` under the limits; `scratch` is a folder of its own.
Verdict verifyReplay(const std::string& binary, const std::string& replay, double rideSeconds,
                     const VerifyLimits& limits, const std::string& scratch);
/// Reads a finished child's log and exit: the verdict. `status` is a waitpid status.
Verdict judge(const std::string& log, int status, bool cutByUs, double allowedSeconds);

/// The worker: takes queued jobs from the store and records their verdicts, until stopped.
class VerifierWorker {
 public:
  VerifierWorker(Store& store, const VerifierSet& set, VerifyLimits limits, std::string scratchRoot);
  ~VerifierWorker();
  void start();
  void stop();

 private:
  void loop();
  Store& store_;
  const VerifierSet& set_;
  VerifyLimits limits_;
  std::string scratch_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

/// 16 hex digits of a 64-bit hash, as replays and boards name builds and levels.
std::string hashHex(std::uint64_t h);

}  // namespace server
