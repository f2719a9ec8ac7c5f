#pragma once
// A read-modify-write of the saved preferences that no other process can split:
// every read sees the values committed by any process, and the writes land
// together or not at all. Holding the store's write lock for its whole length,
// it waits for another game's lock (up to a bound) rather than interleaving.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace engine {

class PrefsStore;

/// The store as one transaction sees it (valid only inside PlayerPrefs::Transact's body).
/// Writes queued earlier by PlayerPrefs while the store was locked are not seen until they land.
class PrefsTransaction {
 public:
  /// The committed int under `key` (with this transaction's own writes); nullopt when absent or a string.
  std::optional<int> getInt(std::string_view key);
  /// The committed string under `key`; nullopt when absent or an int.
  std::optional<std::string> getString(std::string_view key);
  /// True when `key` holds a value.
  bool hasKey(std::string_view key);
  /// Stores an int under `key`.
  void setInt(std::string_view key, int value);
  /// Stores a string under `key`.
  void setString(std::string_view key, std::string_view value);
  /// Removes `key`.
  void deleteKey(std::string_view key);
  /// Every key that starts with `prefix`, sorted.
  std::vector<std::string> keysWithPrefix(std::string_view prefix);
  /// False once a statement failed: the transaction will not commit.
  bool ok() const { return failure_.empty(); }

 private:
  friend class PrefsStore;
  explicit PrefsTransaction(PrefsStore& store) : store_(store) {}
  PrefsStore& store_;
  std::string failure_;
};

namespace PlayerPrefs {
/// Runs `body` as one transaction of the current store, waiting at most `waitMs` (ms) for another process's
/// lock. True when it committed, false when `body` returned false (nothing written); an error (nothing
/// written) when the lock stayed taken, the disk is full or the file cannot be written.
Result<bool> Transact(const std::function<bool(PrefsTransaction&)>& body, int waitMs);
}  // namespace PlayerPrefs

}  // namespace engine
