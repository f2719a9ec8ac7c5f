#pragma once
// The commit side of saved rides: one finished ride's records (its recent replay,
// and for a new best the time, stars, splits, best replay and ghost) go to disk
// through one transaction of the preference store, which is the only commit point.
// The ride's files are written first under temporary names and renamed to fresh
// final names inside that transaction, which names them under the ride's keys;
// until it commits they are nobody's, and the next start sweeps them. The best-time
// check and the recent counter are read inside the same transaction, so two games
// on one data folder both keep their rides. docs/bests.md tells the keys and files.

#include <optional>
#include <string>

namespace RideLog {

/// What a finished ride hands to the store.
struct FinishedRide {
  std::string level, bike;  ///< "TraxLevel-3", "Playerbike2"
  std::string replay;       ///< the replay file's text
  bool record = false;      ///< it may become the best: clean from the start marker, no crash before the line
  int hundredths = 0;       ///< its time (1/100 s)
  int stars = 0;            ///< the stars its whole-second time rates
  int split[2] = {-1, -1};  ///< its times at save points 1 and 2 (1/100 s), −1 when not passed
  std::string ghost;        ///< the ghost file's bytes; empty for none
};

/// What the store made of it.
struct CommitOutcome {
  bool saved = false;         ///< the transaction committed
  bool newBest = false;       ///< it became the best
  std::optional<int> before;  ///< the best before it (1/100 s), when there was one
  std::string error;          ///< why it was not saved
};

/// One data folder's store of saved rides.
class RideStore {
 public:
  /// Longest wait at a commit for another game's lock on the store (ms).
  static constexpr int kCommitWaitMs = 5000;
  /// Recent replays kept.
  static constexpr int kRecentReplays = 10;

  /// `folder` is the rides folder ("<data>/rides"); empty: nothing is saved.
  explicit RideStore(std::string folder) : folder_(std::move(folder)) {}

  /// The rides folder; empty when rides are not saved in this run.
  const std::string& folder() const { return folder_; }
  /// Adopts the files of earlier versions of the game and removes every file no key names (once a run).
  void sweep();
  /// Saves a finished ride as one change: all of it or nothing.
  CommitOutcome commit(const FinishedRide& ride);
  /// The full path of the file a key names ("best.TraxLevel-2.Playerbike1.replay"); empty for none.
  std::string fileNamedBy(const std::string& key) const;

 private:
  std::string folder_;
  bool swept_ = false;
};

}  // namespace RideLog
