#pragma once
// PrefsStore: the SQLite file behind PlayerPrefs. The engine opens one at start
// (from --data-dir or defaultDataDir()) and installs it with PlayerPrefs::UseStore;
// without one, PlayerPrefs keeps its values in memory (unit tests).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/player_prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// `$XDG_DATA_HOME/stuntbike`, else `$HOME/.local/share/stuntbike`; empty when neither is known.
std::filesystem::path defaultDataDir();

/// One preference database: a file in a data directory, or memory only.
class PrefsStore {
 public:
  /// File name of the store inside its data directory.
  static constexpr const char* kFileName = "prefs.sqlite";

  /// Opens (or creates) `dir`/prefs.sqlite. Never fails: a corrupt file is moved aside and replaced,
  /// a directory or file that cannot be used gives a memory-only store; either way with one warning.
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
  /// Removes `key`; false when the write failed.
  bool deleteKey(std::string_view key);
  /// Removes every key; false when the write failed.
  bool deleteAll();
  /// Every key and value, sorted by key.
  std::vector<std::pair<std::string, PrefValue>> all();

  /// The database file; empty for a memory-only store.
  const std::filesystem::path& file() const { return file_; }
  /// True when nothing is written to disk.
  bool isInMemory() const { return file_.empty(); }

 private:
  PrefsStore(sqlite3* db, std::filesystem::path file);
  bool prepare();
  bool step(sqlite3_stmt* stmt, const char* what);

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  sqlite3_stmt* selectAll_ = nullptr;
  bool writeFailing_ = false;  // one error line per run of failures, not one per call
};

namespace PlayerPrefs {
/// Makes PlayerPrefs use `store` (not owned: it must outlive its use; nullptr returns to the memory default).
void UseStore(PrefsStore* store);
/// The store PlayerPrefs currently uses.
PrefsStore& CurrentStore();
}  // namespace PlayerPrefs

}  // namespace engine
