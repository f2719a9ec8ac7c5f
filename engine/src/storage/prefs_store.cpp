// PrefsStore on SQLite.
//   1. file checks: open, quick_check, schema  (openChecked)
//   2. moving a bad file aside                 (moveAside)
//   3. PrefsStore::open / inMemory
//   4. reads and writes
//   5. defaultDataDir
//
// Durability: WAL with synchronous=NORMAL. A commit is appended to the -wal file
// with write(2) before sqlite3_step returns, so it is in the kernel's page cache
// and survives the process being killed at any later instant; only a power cut
// or kernel crash can lose the last commits (never corrupting the file). FULL
// adds an fsync per write: about 8× the cost on the build machine (0.3 ms against
// 0.04 ms) and unbounded on a slow or busy disk, a hitch in a call the game makes
// mid-frame, for protection a progress counter does not need.

#include "storage/prefs_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

#include "engine/debug.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Marks the file as ours ("STKB"), so a foreign database at our path is noticed.
constexpr int kApplicationId = 0x53544B42;
// Stored as user_version and compared for equality on opening. Raising it without adding a
// migration makes existing files count as bad content, and open() then moves them aside.
constexpr int kSchemaVersion = 1;
// How long an SQLite call may wait for another process's lock while the file is being opened and
// checked.
constexpr int kBusyTimeoutMs = 1000;

// `kind` says which value column is filled; the other one is NULL. schemaProblem() compares the
// table column by column, so a change here must be repeated in its expected list.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('int', 'string')), int_value INTEGER, text_value TEXT) "
    "WITHOUT ROWID";

// What went wrong opening a file; `badContent` means the bytes themselves are unusable.
struct OpenFailure {
  bool badContent = false;
  std::string reason;
  bool busy = false;  // another connection held a lock: trying again shortly may succeed
};

bool isBusyCode(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// A failed open may yield no handle at all, and then the text can only come from the result code.
std::string errorText(sqlite3* db, int rc) {
  if (db) return sqlite3_errmsg(db);
  return sqlite3_errstr(rc);
}

bool isContentError(int rc) {
  // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
  // 0xff is 11, SQLITE_CORRUPT.
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool exec(sqlite3* db, const char* sql, OpenFailure& failure) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  failure.badContent = isContentError(rc);
  failure.reason = errorText(db, rc);
  failure.busy = isBusyCode(rc);
  return false;
}

// Runs a statement and returns its rows as text (first column only).
bool queryColumn(sqlite3* db, const char* sql, std::vector<std::string>& rows, OpenFailure& failure) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      rows.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
  }
  sqlite3_finalize(stmt);
  if (rc == SQLITE_DONE) return true;
  failure.badContent = isContentError(rc);
  failure.reason = errorText(db, rc);
  failure.busy = isBusyCode(rc);
  return false;
}

// Empty when the schema is ours (or the database is empty, then `fresh` is set); else why not.
std::string schemaProblem(sqlite3* db, bool& fresh, OpenFailure& failure) {
  std::vector<std::string> objects, appId, version, columns;
  // An SQL error returns a non-empty failure.reason, while a mismatch found further down leaves it
  // empty. openChecked() tells the two apart by that.
  if (!queryColumn(db, "SELECT type || ' ' || name FROM sqlite_master ORDER BY name", objects, failure) ||
      !queryColumn(db, "PRAGMA application_id", appId, failure) ||
      !queryColumn(db, "PRAGMA user_version", version, failure) ||
      !queryColumn(db, "SELECT name || ' ' || type || ' ' || pk FROM pragma_table_info('prefs') ORDER BY cid",
                   columns, failure))
    return failure.reason;
  // No objects at all means a newly created or empty file, which has no id or version to compare
  // yet.
  fresh = objects.empty();
  if (fresh) return {};
  if (appId.size() != 1 || appId[0] != std::to_string(kApplicationId))
    return "not this game's preference store (application id " + (appId.empty() ? "?" : appId[0]) + ")";
  if (version.size() != 1 || version[0] != std::to_string(kSchemaVersion))
    return "unknown schema version " + (version.empty() ? "?" : version[0]);
  // Each entry is name, declared type and position in the primary key, so "key TEXT 1" is the
  // key's first and only column.
  const std::vector<std::string> expected = {"key TEXT 1", "kind TEXT 0", "int_value INTEGER 0",
                                             "text_value TEXT 0"};
  // Any extra table, index or trigger is refused too. The key of a WITHOUT ROWID table needs no
  // separate index entry, so a sound file lists just "table prefs".
  if (objects != std::vector<std::string>{"table prefs"} || columns != expected) {
    std::string found;
    for (const auto& o : objects) found += (found.empty() ? "" : ", ") + o;
    return "unexpected schema (found: " + found + ")";
  }
  return {};
}

// Opens `file` and checks it is a sound preference store, creating the schema in an empty one.
sqlite3* openChecked(const fs::path& file, OpenFailure& failure) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    failure = {isContentError(rc), errorText(db, rc), isBusyCode(rc)};
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  // A file we may move aside must keep its bytes: no checkpoint into it when we close.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  auto fail = [&](bool badContent, std::string reason) -> sqlite3* {
    failure = {badContent, std::move(reason), failure.busy};
    sqlite3_close(db);
    return nullptr;
  };

  if (sqlite3_db_readonly(db, "main") == 1) return fail(false, "the file is read-only");
  std::vector<std::string> check;
  if (!queryColumn(db, "PRAGMA quick_check", check, failure)) return fail(failure.badContent, failure.reason);
  if (check != std::vector<std::string>{"ok"}) {
    std::string first = check.empty() ? std::string("no result") : check[0];
    for (size_t at; (at = first.find('\n')) != std::string::npos;) first.replace(at, 1, "; ");
    return fail(true, "integrity check failed: " + first);
  }

  bool fresh = false;
  std::string problem = schemaProblem(db, fresh, failure);
  if (!problem.empty()) return fail(failure.reason.empty() || failure.badContent, problem);

  std::vector<std::string> mode;
  if (!queryColumn(db, "PRAGMA journal_mode=WAL", mode, failure) ||
      !exec(db, "PRAGMA synchronous=NORMAL", failure))
    return fail(failure.badContent, failure.reason);
  if (mode != std::vector<std::string>{"wal"})
    Debug::LogWarning("prefs: " + file.string() + ": WAL journal unavailable, using " +
                      (mode.empty() ? std::string("?") : mode[0]));
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  if (fresh) {
    std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateSchema +
                         "; PRAGMA application_id=" + std::to_string(kApplicationId) +
                         "; PRAGMA user_version=" + std::to_string(kSchemaVersion) + "; COMMIT;";
    if (!exec(db, create.c_str(), failure)) {
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return fail(failure.badContent, "cannot create the table: " + failure.reason);
    }
  }
  return db;
}

// rename(2) that never replaces an existing file.
bool renameNoReplace(const fs::path& from, const fs::path& to, int& err) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  err = errno;
  // Only these two codes lead to the fallback. Others go back to the caller, for which EEXIST
  // means trying the next name.
  if (err != EINVAL && err != ENOSYS) return false;
  // Filesystems without RENAME_NOREPLACE: link + unlink is just as safe against overwriting.
  if (link(from.c_str(), to.c_str()) != 0) {
    err = errno;
    return false;
  }
  unlink(from.c_str());
  return true;
}

// Local time as eight digits, a hyphen and six digits: 15 characters plus the terminator, well
// inside the buffer.
std::string timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Moves `file` and its -wal / -shm / -journal companions to a fresh "corrupt-<time>" name.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
  const std::string base = file.string() + ".corrupt-" + timestamp();
  // Files moved within the same second get a counter: the plain name first, then "-1" up to
  // "-999".
  for (int n = 0; n < 1000; ++n) {
    fs::path aside = n == 0 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
    int err = 0;
    if (!renameNoReplace(file, aside, err)) {
      if (err == EEXIST) continue;
      error = std::strerror(err);
      return std::nullopt;
    }
    // The companions take the full new name plus their suffix, so SQLite still finds the -wal that
    // belongs to the moved database.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      fs::path from = file.string() + suffix;
      std::error_code ec;
      if (!fs::exists(from, ec)) continue;
      // A companion that will not move does not undo the main move. The new path is returned with
      // `error` filled in, so the caller must check both.
      if (!renameNoReplace(from, aside.string() + suffix, err))
        error += std::string(error.empty() ? "" : "; ") + "could not move " + from.string() + ": " +
                 std::strerror(err);
    }
    return aside;
  }
  error = "no free name next to it";
  return std::nullopt;
}

// Each ":memory:" connection is a private database that vanishes when closed, so no second
// connection could share this one.
sqlite3* openMemory() {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    // Only an exhausted heap gets here; there is nothing sensible to run on.
    std::fprintf(stderr, "prefs: cannot create an in-memory database: %s\n", db ? sqlite3_errmsg(db) : "?");
    std::abort();
  }
  return db;
}

}  // namespace

// ---- 3. open / inMemory ----

std::unique_ptr<PrefsStore> PrefsStore::open(const fs::path& dir) {
  const std::string inMemoryNote = "; preferences are kept in memory for this run";
  if (dir.empty()) {
    Debug::LogWarning("prefs: no data directory (neither XDG_DATA_HOME nor HOME is set)" + inMemoryNote);
    return inMemory();
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    Debug::LogWarning("prefs: cannot create data directory " + dir.string() + ": " +
                      (ec ? ec.message() : std::string("not a directory")) + inMemoryNote);
    return inMemory();
  }

  const fs::path file = dir / kFileName;
  OpenFailure failure;
  // Two games starting at once on a fresh folder both create the file and switch it to WAL, and one of them
  // can be refused the lock without the busy handler's wait: it tries again for a while.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOpenWaitMs);
  for (;;) {
    failure = {};
    if (sqlite3* db = openChecked(file, failure)) {
      std::unique_ptr<PrefsStore> store(new PrefsStore(db, file));
      if (store->prepare()) return store;
      failure = {false, std::string("cannot prepare statements: ") + sqlite3_errmsg(db)};
      store.reset();
    }
    if (!failure.busy || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!failure.badContent) {
    // Locked by another running game, unreadable, a directory…: the file may be fine, so leave it be.
    Debug::LogWarning("prefs: cannot open " + file.string() + ": " + failure.reason + inMemoryNote);
    return inMemory();
  }

  std::string moveError;
  std::optional<fs::path> aside = moveAside(file, moveError);
  if (!aside) {
    Debug::LogWarning("prefs: " + file.string() + " is corrupt (" + failure.reason +
                      ") and could not be moved aside: " + moveError + inMemoryNote);
    return inMemory();
  }
  std::string message =
      "prefs: " + file.string() + " is corrupt (" + failure.reason + "); moved it to " + aside->string();
  if (!moveError.empty()) {
    // A fresh database would replay a stale -wal left beside it.
    Debug::LogWarning(message + ", but " + moveError + inMemoryNote);
    return inMemory();
  }
  OpenFailure freshFailure;
  if (sqlite3* db = openChecked(file, freshFailure)) {
    std::unique_ptr<PrefsStore> store(new PrefsStore(db, file));
    if (store->prepare()) {
      Debug::LogWarning(message + " and started a fresh store");
      return store;
    }
    freshFailure.reason = sqlite3_errmsg(db);
  }
  Debug::LogWarning(message + "; a fresh store failed too (" + freshFailure.reason + ")" + inMemoryNote);
  return inMemory();
}

std::unique_ptr<PrefsStore> PrefsStore::inMemory() {
  // The empty path makes log messages say "memory" and skips the write timeout set in the
  // constructor.
  std::unique_ptr<PrefsStore> store(new PrefsStore(openMemory(), {}));
  if (!store->prepare()) {
    std::fprintf(stderr, "prefs: cannot prepare in-memory statements\n");
    std::abort();
  }
  return store;
}

PrefsStore::PrefsStore(sqlite3* db, fs::path file) : db_(db), file_(std::move(file)) {
  // Opening waited up to kBusyTimeoutMs; a write made mid-frame waits far less (see write()).
  if (!file_.empty()) sqlite3_busy_timeout(db_, kWriteWaitMs);
}

PrefsStore::~PrefsStore() {
  if (writer_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
      closeDeadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(kCloseWaitSeconds);
    }
    wake_.notify_all();
    writer_.join();
    reportWriterTrouble();
    if (!queue_.empty()) {
      std::string keys;
      for (const Write& w : queue_)
        keys += (keys.empty() ? "" : ", ") + (w.kind == Write::DeleteAll ? std::string("(all keys)") : w.key);
      Debug::LogError("prefs: " + file_.string() + " stayed locked by another process for " +
                      std::to_string(kCloseWaitSeconds) + " s at exit; these writes are lost: " + keys);
    }
  }
  for (sqlite3_stmt* stmt :
       {select_, writers_.upsert, writers_.del, writers_.delAll, writers_.add, selectAll_})
    sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

// The sum is clamped in SQL: a stored value near the int range's end must not wrap.
constexpr const char* kAddSql =
    "INSERT INTO prefs (key, kind, int_value, text_value) VALUES (?1, 'int', ?2, NULL) "
    "ON CONFLICT (key) DO UPDATE SET int_value = CASE WHEN kind = 'int' AND typeof(int_value) = 'integer' "
    "THEN max(min(int_value + ?2, 2147483647), -2147483648) ELSE ?2 END, kind = 'int', text_value = NULL";

bool PrefsStore::prepareWriters(sqlite3* db, Writers& w, unsigned flags) {
  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&w.upsert, "INSERT OR REPLACE INTO prefs (key, kind, int_value, text_value) VALUES (?1, ?2, ?3, ?4)"},
      {&w.del, "DELETE FROM prefs WHERE key = ?1"},
      {&w.delAll, "DELETE FROM prefs"},
      {&w.add, kAddSql},
  };
  for (auto& s : statements)
    if (sqlite3_prepare_v3(db, s.sql, -1, flags, s.stmt, nullptr) != SQLITE_OK) return false;
  return true;
}

bool PrefsStore::prepare() {
  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } statements[] = {
      {&select_, "SELECT kind, int_value, text_value FROM prefs WHERE key = ?1"},
      {&selectAll_, "SELECT key, kind, int_value, text_value FROM prefs ORDER BY key"},
  };
  for (auto& s : statements)
    if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) != SQLITE_OK)
      return false;
  return prepareWriters(db_, writers_, SQLITE_PREPARE_PERSISTENT);
}

// ---- 4. reads and writes ----

namespace {

// Binds text; a default-constructed view has a null data() that SQLite would store as NULL.
void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may go away afterwards. The explicit
  // length means it needs no terminator.
  sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                    SQLITE_TRANSIENT);
}

void bindKey(sqlite3_stmt* stmt, std::string_view key) { bindText(stmt, 1, key); }

// Reads columns kind, int_value, text_value starting at `first`; nullopt for a row of no known kind.
std::optional<PrefValue> rowValue(sqlite3_stmt* stmt, int first) {
  const unsigned char* kind = sqlite3_column_text(stmt, first);
  if (!kind) return std::nullopt;
  if (std::strcmp(reinterpret_cast<const char*>(kind), "int") == 0) {
    // Checked before reading, because SQLite would convert a stray text or NULL to 0 and pass it
    // off as a stored value.
    if (sqlite3_column_type(stmt, first + 1) != SQLITE_INTEGER) return std::nullopt;
    sqlite3_int64 v = sqlite3_column_int64(stmt, first + 1);
    // The column holds 64 bits. A stored 2147483648 is treated as no value rather than being
    // narrowed to a negative int.
    if (v < INT_MIN || v > INT_MAX) return std::nullopt;
    return PrefValue(static_cast<int>(v));
  }
  if (std::strcmp(reinterpret_cast<const char*>(kind), "string") == 0) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, first + 2));
    // Asked for after the text, since fetching the text may convert the column and change its
    // length. Using the length also keeps embedded zero bytes.
    int bytes = sqlite3_column_bytes(stmt, first + 2);
    return PrefValue(std::string(text ? text : "", text ? bytes : 0));
  }
  return std::nullopt;
}

// Resets on scope exit: a statement left mid-step would pin a read snapshot and stall checkpoints.
struct ResetGuard {
  sqlite3_stmt* stmt;
  ~ResetGuard() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

// Gives nullopt for a missing key, a row rowValue() rejects and a read error alike; only the read
// error is logged.
std::optional<PrefValue> lookup(sqlite3* db, sqlite3_stmt* select, std::string_view key,
                                const fs::path& file) {
  ResetGuard guard{select};
  bindKey(select, key);
  int rc = sqlite3_step(select);
  if (rc == SQLITE_ROW) return rowValue(select, 0);
  if (rc != SQLITE_DONE)
    Debug::LogError("prefs: cannot read \"" + std::string(key) + "\" from " +
                    (file.empty() ? std::string("memory") : file.string()) + ": " + sqlite3_errmsg(db));
  return std::nullopt;
}

}  // namespace

namespace {
// Also catches extended forms such as SQLITE_BUSY_SNAPSHOT: 517 & 0xff is 5, SQLITE_BUSY.
bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY; }
}  // namespace

int PrefsStore::apply(const Writers& s, const Write& w) {
  sqlite3_stmt* stmt = w.kind == Write::Delete      ? s.del
                       : w.kind == Write::DeleteAll ? s.delAll
                       : w.kind == Write::AddInt    ? s.add
                                                    : s.upsert;
  ResetGuard guard{stmt};
  switch (w.kind) {
    case Write::SetInt:
      bindKey(stmt, w.key);
      sqlite3_bind_text(stmt, 2, "int", 3, SQLITE_STATIC);
      sqlite3_bind_int64(stmt, 3, w.number);
      sqlite3_bind_null(stmt, 4);
      break;
    case Write::SetString:
      bindKey(stmt, w.key);
      sqlite3_bind_text(stmt, 2, "string", 6, SQLITE_STATIC);
      sqlite3_bind_null(stmt, 3);
      bindText(stmt, 4, w.text);
      break;
    case Write::Delete:
      bindKey(stmt, w.key);
      break;
    case Write::DeleteAll:
      break;
    case Write::AddInt:
      bindKey(stmt, w.key);
      sqlite3_bind_int64(stmt, 2, w.number);
      break;
  }
  return sqlite3_step(stmt);
}

bool PrefsStore::write(Write w, const char* what) {
  reportWriterTrouble();
  if (!isInMemory()) {
    std::lock_guard lock(mutex_);
    if (!queue_.empty()) {
      // Writes land in the order they were made: behind the queue, not past it.
      queue_.push_back(std::move(w));
      wake_.notify_one();
      return true;
    }
  }
  int rc = apply(writers_, w);
  if (rc == SQLITE_DONE) {
    writeFailing_ = false;
    return true;
  }
  if (isBusy(rc) && !isInMemory()) {
    Debug::LogWarning("prefs: " + file_.string() +
                      " is locked by another process; saving in the background until it is free");
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(w));
    if (!writer_.joinable()) writer_ = std::thread([this] { writerLoop(); });
    wake_.notify_one();
    return true;
  }
  if (!writeFailing_)
    Debug::LogError(std::string("prefs: cannot ") + what + " in " +
                    (file_.empty() ? std::string("memory") : file_.string()) + ": " + sqlite3_errmsg(db_));
  writeFailing_ = true;
  return false;
}

// The writer has a connection of its own: SQLite connections are not shared across threads here.
void PrefsStore::writerLoop() {
  sqlite3* db = nullptr;
  Writers writers;
  std::string openError;
  if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
      !prepareWriters(db, writers, 0))
    openError = db ? sqlite3_errmsg(db) : "out of memory";
  if (db) {
    sqlite3_extended_result_codes(db, 1);
    // Short: the main thread's reads wait on mutex_ while a write is tried.
    sqlite3_busy_timeout(db, 10);
  }

  std::unique_lock lock(mutex_);
  if (!openError.empty()) writerErrors_.push_back("cannot open it for the background writer: " + openError);
  while (openError.empty()) {
    wake_.wait(lock, [&] { return !queue_.empty() || closing_; });
    if (queue_.empty()) break;  // closing, and everything has landed
    if (closing_ && std::chrono::steady_clock::now() >= closeDeadline_) break;
    // Landed and popped under one hold of mutex_: a read in between would see an addition both in the
    // file and in the queue.
    const Write& w = queue_.front();
    int rc = apply(writers, w);
    if (rc == SQLITE_DONE) {
      queue_.pop_front();
    } else if (!isBusy(rc)) {
      writerErrors_.push_back("cannot save \"" + w.key + "\": " + sqlite3_errmsg(db));
      queue_.pop_front();
    } else {
      // Still locked: try the same write again soon, leaving mutex_ to the main thread meanwhile.
      lock.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(90));
      lock.lock();
    }
  }
  lock.unlock();
  for (sqlite3_stmt* stmt : {writers.upsert, writers.del, writers.delAll, writers.add})
    sqlite3_finalize(stmt);
  sqlite3_close(db);
}

void PrefsStore::reportWriterTrouble() {
  // Until a writer has been started nothing else touches the errors, so the usual case costs no
  // lock.
  if (!writer_.joinable() && writerErrors_.empty()) return;
  std::vector<std::string> errors;
  {
    std::lock_guard lock(mutex_);
    // Swapped out under the lock so that logging happens without holding up the writer.
    errors.swap(writerErrors_);
  }
  for (const std::string& e : errors) Debug::LogError("prefs: " + file_.string() + ": " + e);
}

size_t PrefsStore::queuedWrites() {
  // Includes the write being tried right now, which stays queued until it is done.
  std::lock_guard lock(mutex_);
  return queue_.size();
}

namespace {
// What an addition leaves of `before`.
PrefValue added(const std::optional<PrefValue>& before, int by) {
  long long base = before && std::holds_alternative<int>(*before) ? std::get<int>(*before) : 0;
  return PrefValue(static_cast<int>(std::clamp<long long>(base + by, INT_MIN, INT_MAX)));
}
}  // namespace

// Called with mutex_ held.
std::optional<std::optional<PrefValue>> PrefsStore::queuedValue(std::string_view key) {
  // From the newest write back to the one that fixes the value; additions after it apply in order.
  std::vector<int> adds;
  auto it = queue_.rbegin();
  for (; it != queue_.rend(); ++it) {
    if (it->kind == Write::DeleteAll) break;
    if (it->key != key) continue;
    if (it->kind != Write::AddInt) break;
    adds.push_back(it->number);
  }
  if (it == queue_.rend() && adds.empty()) return std::nullopt;
  std::optional<PrefValue> v;
  if (it == queue_.rend())
    v = lookup(db_, select_, key, file_);  // only additions queued: they apply to the file's value
  else if (it->kind == Write::SetInt && it->key == key)
    v = PrefValue(it->number);
  else if (it->kind == Write::SetString && it->key == key)
    v = PrefValue(it->text);
  for (auto a = adds.rbegin(); a != adds.rend(); ++a) v = added(v, *a);
  return v;
}

std::optional<PrefValue> PrefsStore::read(std::string_view key) {
  if (isInMemory()) return lookup(db_, select_, key, file_);
  std::lock_guard lock(mutex_);
  if (auto queued = queuedValue(key)) return *queued;
  return lookup(db_, select_, key, file_);
}

std::optional<int> PrefsStore::getInt(std::string_view key) {
  std::optional<PrefValue> v = read(key);
  // A key that holds a string counts as having no int, so the caller's default applies, although
  // hasKey() is true for it.
  if (v && std::holds_alternative<int>(*v)) return std::get<int>(*v);
  return std::nullopt;
}

std::optional<std::string> PrefsStore::getString(std::string_view key) {
  std::optional<PrefValue> v = read(key);
  if (v && std::holds_alternative<std::string>(*v)) return std::move(std::get<std::string>(*v));
  return std::nullopt;
}

bool PrefsStore::hasKey(std::string_view key) { return read(key).has_value(); }

std::optional<std::string> PrefsStore::unusable(std::string_view key) {
  if (queuedValue(key)) return std::nullopt;  // a write on its way replaces the row
  ResetGuard guard{select_};
  bindKey(select_, key);
  if (sqlite3_step(select_) != SQLITE_ROW || rowValue(select_, 0)) return std::nullopt;
  const unsigned char* kind = sqlite3_column_text(select_, 0);
  const std::string k = kind ? reinterpret_cast<const char*>(kind) : "";
  if (k == "int" && sqlite3_column_type(select_, 1) == SQLITE_INTEGER)
    return std::to_string(sqlite3_column_int64(select_, 1)) + " is beyond 32 bits";
  if (k == "int") return "it is an int without a whole number";
  return "it is of an unknown kind \"" + Debug::Escape(k, 64) + "\"";
}

bool PrefsStore::setInt(std::string_view key, int value) {
  return write({Write::SetInt, std::string(key), value, {}}, "write an int");
}

bool PrefsStore::setString(std::string_view key, std::string_view value) {
  return write({Write::SetString, std::string(key), 0, std::string(value)}, "write a string");
}

bool PrefsStore::deleteKey(std::string_view key) {
  return write({Write::Delete, std::string(key), 0, {}}, "delete a key");
}

bool PrefsStore::deleteAll() { return write({Write::DeleteAll, {}, 0, {}}, "delete all keys"); }

bool PrefsStore::addInt(std::string_view key, int by) {
  return write({Write::AddInt, std::string(key), by, {}}, "add to an int");
}

// ---- transactions ----

Result<bool> PrefsStore::transact(const std::function<bool(PrefsTransaction&)>& body, int waitMs) {
  const std::string where = file_.empty() ? std::string("memory") : file_.string();
  reportWriterTrouble();
  // A commit that names files renamed just before must not be lost to a power cut while they survive it.
  sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  sqlite3_busy_timeout(db_, std::max(0, waitMs));
  struct Restore {
    PrefsStore& s;
    ~Restore() {
      sqlite3_busy_timeout(s.db_, s.file_.empty() ? 0 : kWriteWaitMs);
      sqlite3_exec(s.db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    }
  } restore{*this};
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    if (isBusy(rc))
      return Error{"prefs: " + where + " stayed locked by another process for " + std::to_string(waitMs) +
                   " ms"};
    return Error{"prefs: cannot start a transaction in " + where + ": " + sqlite3_errmsg(db_)};
  }
  PrefsTransaction tx(*this);
  const bool keep = body(tx);
  if (!keep || !tx.ok()) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!tx.ok()) return Error{"prefs: " + where + ": " + tx.failure_ + "; nothing of it was saved"};
    return false;
  }
  rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    std::string why = sqlite3_errmsg(db_);
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return Error{"prefs: cannot commit to " + where + ": " + why + "; nothing of it was saved"};
  }
  return true;
}

std::optional<int> PrefsTransaction::getInt(std::string_view key) {
  std::optional<PrefValue> v = lookup(store_.db_, store_.select_, key, store_.file_);
  if (v && std::holds_alternative<int>(*v)) return std::get<int>(*v);
  return std::nullopt;
}

std::optional<std::string> PrefsTransaction::getString(std::string_view key) {
  std::optional<PrefValue> v = lookup(store_.db_, store_.select_, key, store_.file_);
  if (v && std::holds_alternative<std::string>(*v)) return std::move(std::get<std::string>(*v));
  return std::nullopt;
}

bool PrefsTransaction::hasKey(std::string_view key) {
  return lookup(store_.db_, store_.select_, key, store_.file_).has_value();
}

namespace {
void noteFailure(std::string& failure, int rc, sqlite3* db, std::string_view what, std::string_view key) {
  if (rc == SQLITE_DONE || !failure.empty()) return;
  failure = "cannot " + std::string(what) + " \"" + std::string(key) + "\": " + sqlite3_errmsg(db);
}
}  // namespace

std::vector<std::string> PrefsTransaction::keysWithPrefix(std::string_view prefix) {
  std::vector<std::string> keys;
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(
      store_.db_,
      "SELECT key FROM prefs WHERE substr(CAST(key AS BLOB), 1, ?2) = CAST(?1 AS BLOB) ORDER BY key", -1,
      &stmt, nullptr);
  if (rc == SQLITE_OK) {
    bindText(stmt, 1, prefix);
    sqlite3_bind_int64(stmt, 2, static_cast<sqlite3_int64>(prefix.size()));
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const char* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      keys.emplace_back(key ? key : "", key ? static_cast<size_t>(sqlite3_column_bytes(stmt, 0)) : 0);
    }
  }
  if (rc != SQLITE_DONE && failure_.empty())
    failure_ = std::string("cannot list keys: ") + sqlite3_errmsg(store_.db_);
  sqlite3_finalize(stmt);
  return keys;
}

void PrefsTransaction::setInt(std::string_view key, int value) {
  noteFailure(failure_,
              PrefsStore::apply(store_.writers_, {PrefsStore::Write::SetInt, std::string(key), value, {}}),
              store_.db_, "write", key);
}

void PrefsTransaction::setString(std::string_view key, std::string_view value) {
  noteFailure(failure_,
              PrefsStore::apply(store_.writers_,
                                {PrefsStore::Write::SetString, std::string(key), 0, std::string(value)}),
              store_.db_, "write", key);
}

void PrefsTransaction::deleteKey(std::string_view key) {
  noteFailure(failure_,
              PrefsStore::apply(store_.writers_, {PrefsStore::Write::Delete, std::string(key), 0, {}}),
              store_.db_, "delete", key);
}

std::vector<std::pair<std::string, PrefValue>> PrefsStore::all() {
  std::map<std::string, PrefValue, std::less<>> rows;
  std::unique_lock lock(mutex_, std::defer_lock);  // the file and the queue seen at one moment
  if (!isInMemory()) lock.lock();
  {
    ResetGuard guard{selectAll_};
    int rc;
    while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
      const char* key = reinterpret_cast<const char*>(sqlite3_column_text(selectAll_, 0));
      int bytes = sqlite3_column_bytes(selectAll_, 0);
      if (std::optional<PrefValue> v = rowValue(selectAll_, 1))
        rows.emplace(std::string(key ? key : "", key ? bytes : 0), std::move(*v));
    }
    if (rc != SQLITE_DONE)
      Debug::LogError("prefs: cannot list keys of " +
                      (file_.empty() ? std::string("memory") : file_.string()) + ": " + sqlite3_errmsg(db_));
  }
  if (!isInMemory()) {
    for (const Write& w : queue_) {
      if (w.kind == Write::DeleteAll)
        rows.clear();
      else if (w.kind == Write::Delete)
        rows.erase(w.key);
      else if (w.kind == Write::SetInt)
        rows.insert_or_assign(w.key, PrefValue(w.number));
      else if (w.kind == Write::AddInt) {
        auto at = rows.find(w.key);
        std::optional<PrefValue> before;
        if (at != rows.end()) before = at->second;
        rows.insert_or_assign(w.key, added(before, w.number));
      } else
        rows.insert_or_assign(w.key, PrefValue(w.text));
    }
  }
  return {std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end())};
}

// ---- 5. defaultDataDir ----

fs::path defaultDataDir(std::string_view product) {
  // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / product;
  const char* home = std::getenv("HOME");
  std::string fromPasswd;
  if (!home || !home[0]) {
    struct passwd pw {
    }, *found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir)
      fromPasswd = found->pw_dir;
    home = fromPasswd.c_str();
  }
  if (!home[0]) return {};
  return fs::path(home) / ".local" / "share" / product;
}

}  // namespace engine
