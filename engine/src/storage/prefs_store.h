#pragma once
// PrefsStore: the SQLite file behind PlayerPrefs. The engine opens one at start
// (from --data-dir or defaultDataDir()) and installs it with PlayerPrefs::UseStore;
// without one, PlayerPrefs keeps its values in memory (unit tests).
//
// A write waits at most kWriteWaitMs for a lock held by another process (another
// running game, a sqlite3 shell); then it, and every write after it until the
// queue drains, goes to a background writer that retries off the frame. Reads see
// queued values at once; the destructor waits for the queue to land. Additions
// (addInt) are one SQL statement each, so two games adding to one key keep both.
// transact() runs a read-modify-write under the write lock (BEGIN IMMEDIATE).

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/player_prefs.h"
#include "engine/prefs_transaction.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// `$XDG_DATA_HOME/<product>`, else `$HOME/.local/share/<product>`; empty when neither is known.
std::filesystem::path defaultDataDir(std::string_view product);

/// One preference database: a file in a data directory, or memory only.
class PrefsStore {
 public:
  /// File name of the store inside its data directory.
  static constexpr const char* kFileName = "prefs.sqlite";
  /// Longest wait of a write on the main thread for another process's lock (ms).
  static constexpr int kWriteWaitMs = 20;
  /// Longest time opening keeps trying while another process holds a lock on the file (ms).
  static constexpr int kOpenWaitMs = 2000;
  /// Longest wait at close for queued writes to land while the lock stays taken (s).
  static constexpr int kCloseWaitSeconds = 5;

  /// Opens (or creates) `dir`/prefs.sqlite. Never fails: a corrupt file is moved aside and replaced,
  /// a directory or file that cannot be used gives a memory-only store; either way with one warning. A file
  /// another process holds locked is tried again for up to kOpenWaitMs first.
  static std::unique_ptr<PrefsStore> open(const std::filesystem::path& dir);
  /// A store that lives for this run only.
  static std::unique_ptr<PrefsStore> inMemory();

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  /// The int under `key`; nullopt when absent or not an int.
  std::optional<int> getInt(std::string_view key);
  /// The string under `key`; nullopt when absent or not a string.
  std::optional<std::string> getString(std::string_view key);
  /// Stores an int; false (and a logged error) when the write failed.
  bool setInt(std::string_view key, int value);
  /// Stores a string; false (and a logged error) when the write failed.
  bool setString(std::string_view key, std::string_view value);
  /// True when `key` holds a value.
  bool hasKey(std::string_view key);
  /// Why a row stored under `key` reads as absent ("9999999999 is beyond 32 bits"), or nullopt when
  /// there is no such row (absent, or a value that reads).
  std::optional<std::string> unusable(std::string_view key);
  /// Removes `key`; false when the write failed.
  bool deleteKey(std::string_view key);
  /// Removes every key; false when the write failed.
  bool deleteAll();
  /// Adds `by` to the int under `key` (absent or a string: 0), clamped to the int range; false when it
  /// failed.
  bool addInt(std::string_view key, int by);
  /// Runs `body` in one write transaction, waiting at most `waitMs` (ms) for another connection's lock:
  /// true when committed, false when `body` returned false; an error (nothing written) otherwise.
  Result<bool> transact(const std::function<bool(PrefsTransaction&)>& body, int waitMs);
  /// Every key and value, sorted by key.
  std::vector<std::pair<std::string, PrefValue>> all();

  /// The database file; empty for a memory-only store.
  const std::filesystem::path& file() const { return file_; }
  /// True when nothing is written to disk.
  bool isInMemory() const { return file_.empty(); }
  /// Writes waiting for the background writer (tests).
  size_t queuedWrites();

 private:
  friend class PrefsTransaction;
  struct Write {
    enum Kind { SetInt, SetString, Delete, DeleteAll, AddInt } kind;
    std::string key;
    int number = 0;
    std::string text;
  };
  PrefsStore(sqlite3* db, std::filesystem::path file);
  bool prepare();
  bool write(Write w, const char* what);
  // A connection's prepared write statements.
  struct Writers {
    sqlite3_stmt *upsert = nullptr, *del = nullptr, *delAll = nullptr, *add = nullptr;
  };
  // Prepares `w` on `db`; false when one failed.
  static bool prepareWriters(sqlite3* db, Writers& w, unsigned flags);
  // Runs one write on a connection's statements; the SQLite result code.
  static int apply(const Writers& s, const Write& w);
  // The value a queued write leaves under `key`: nullopt when none is queued, else absent or a value.
  std::optional<std::optional<PrefValue>> queuedValue(std::string_view key);
  std::optional<PrefValue> read(std::string_view key);
  void writerLoop();
  void reportWriterTrouble();

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  sqlite3_stmt* select_ = nullptr;
  Writers writers_;
  sqlite3_stmt* selectAll_ = nullptr;
  bool writeFailing_ = false;  // one error line per run of failures, not one per call

  // The background writer; mutex_ guards the fields below it.
  std::thread writer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Write> queue_;  // oldest first; the front stays until it has landed (the writer holds
                             // mutex_ while it lands one, so a read never counts an addition twice)
  bool closing_ = false;
  std::chrono::steady_clock::time_point closeDeadline_;
  std::vector<std::string> writerErrors_;  // logged by the main thread
};

namespace PlayerPrefs {
/// Makes the running engine's PlayerPrefs use `store` (not owned: it must outlive its use; nullptr returns to
/// that run's memory default).
void UseStore(PrefsStore* store);
/// The store PlayerPrefs currently uses.
PrefsStore& CurrentStore();
}  // namespace PlayerPrefs

}  // namespace engine
