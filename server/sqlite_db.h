#pragma once
// A thin SQLite handle: prepared statements only, so no value ever becomes SQL text.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace server {

/// A failed SQLite call; the message names the statement's purpose and SQLite's reason.
struct DbError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Db;

/// One prepared statement; bind with 1-based indices, step, read columns.
class Stmt {
 public:
  Stmt(Db& db, std::string_view sql);
  ~Stmt();
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  /// Binds a 64-bit integer to parameter i (1-based).
  Stmt& bind(int i, std::int64_t v);
  /// Binds text (copied) to parameter i.
  Stmt& bind(int i, std::string_view v);
  /// Binds a blob (copied) to parameter i.
  Stmt& bindBlob(int i, std::string_view v);
  /// Binds NULL to parameter i.
  Stmt& bindNull(int i);
  /// True when a row is ready; false when done. Throws DbError on failure.
  bool step();
  /// Runs to completion (for statements without rows).
  void run();
  /// Column i (0-based) as an integer.
  std::int64_t i64(int i) const;
  /// Column i as text (empty for NULL).
  std::string text(int i) const;
  /// True when column i is NULL.
  bool isNull(int i) const;

 private:
  sqlite3* db_;
  sqlite3_stmt* st_ = nullptr;
};

/// The database file, opened in WAL mode with full syncs: an acknowledged change survives a kill -9.
class Db {
 public:
  /// Opens (creating) the file; throws DbError naming the file.
  explicit Db(const std::string& path);
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;
  /// Runs a statement with no parameters and no rows (schema, pragmas, BEGIN/COMMIT).
  void exec(std::string_view sql);
  /// The rowid of the last insert on this connection.
  std::int64_t lastId() const;
  /// Rows changed by the last statement.
  int changes() const;
  sqlite3* raw() { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

/// BEGIN IMMEDIATE … COMMIT; rolls back unless commit() ran.
class Tx {
 public:
  explicit Tx(Db& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }
  ~Tx() {
    if (!done_) try {
        db_.exec("ROLLBACK");
      } catch (...) {
      }
  }
  /// Makes the transaction's changes durable.
  void commit() {
    db_.exec("COMMIT");
    done_ = true;
  }

 private:
  Db& db_;
  bool done_ = false;
};

}  // namespace server
