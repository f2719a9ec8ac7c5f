/*
 * Wraps SQLite's C calls so that failures in opening, preparing, binding and stepping become
 * DbError. A Db opens and configures the connection; a Stmt borrows its raw handle, so it must be
 * destroyed before the Db. The connection is opened without SQLite's own mutex, so callers must
 * keep two threads from using it at once.
 */
#include "server/sqlite_db.h"

namespace server {

namespace {
[[noreturn]] void fail(sqlite3* db, std::string_view what) {
  throw DbError(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}
}  // namespace

Stmt::Stmt(Db& db, std::string_view sql) : db_(db.raw()) {
  // On failure SQLite leaves st_ null, so nothing leaks although the destructor does not run after
  // a throw.
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &st_, nullptr) != SQLITE_OK)
    fail(db_, "preparing \"" + std::string(sql.substr(0, 60)) + "\"");
}
Stmt::~Stmt() { sqlite3_finalize(st_); }

Stmt& Stmt::bind(int i, std::int64_t v) {
  if (sqlite3_bind_int64(st_, i, v) != SQLITE_OK) fail(db_, "binding");
  return *this;
}
Stmt& Stmt::bind(int i, std::string_view v) {
  if (sqlite3_bind_text64(st_, i, v.data(), v.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
    fail(db_, "binding");
  return *this;
}
Stmt& Stmt::bindBlob(int i, std::string_view v) {
  if (sqlite3_bind_blob64(st_, i, v.data(), v.size(), SQLITE_TRANSIENT) != SQLITE_OK) fail(db_, "binding");
  return *this;
}
Stmt& Stmt::bindNull(int i) {
  if (sqlite3_bind_null(st_, i) != SQLITE_OK) fail(db_, "binding");
  return *this;
}
bool Stmt::step() {
  int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail(db_, "running a statement");
}
void Stmt::run() {
  while (step()) {
  }
}
std::int64_t Stmt::i64(int i) const { return sqlite3_column_int64(st_, i); }
std::string Stmt::text(int i) const {
  const unsigned char* t = sqlite3_column_text(st_, i);
  // The length is asked for after the text, since sqlite3_column_text may convert the value. Using
  // it keeps embedded zero bytes.
  return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st_, i)))
           : "";
}
bool Stmt::isNull(int i) const { return sqlite3_column_type(st_, i) == SQLITE_NULL; }

Db::Db(const std::string& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
    // A failed open usually still yields a handle, which holds the error text and must be closed;
    // closing null does nothing.
    sqlite3_close(db_);
    db_ = nullptr;
    throw DbError(path + ": cannot open the database: " + why);
  }
  // Waits up to 5 s for another connection's lock before failing as busy.
  sqlite3_busy_timeout(db_, 5000);
  sqlite3_extended_result_codes(db_, 1);
  exec("PRAGMA journal_mode=WAL");
  exec("PRAGMA synchronous=FULL");  // WAL's NORMAL could lose the last acknowledged upload on a power cut
  exec("PRAGMA foreign_keys=ON");
}
Db::~Db() { sqlite3_close(db_); }

void Db::exec(std::string_view sql) {
  char* err = nullptr;
  std::string s(sql);
  if (sqlite3_exec(db_, s.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string why = err ? err : sqlite3_errmsg(db_);
    sqlite3_free(err);
    throw DbError(s.substr(0, 40) + ": " + why);
  }
}
std::int64_t Db::lastId() const { return sqlite3_last_insert_rowid(db_); }
int Db::changes() const { return sqlite3_changes(db_); }

}  // namespace server
