/*
 * Keeps players, queued uploads and ranked rides in SQLite, reached through one connection that a
 * single mutex guards. An upload enters as a queued job, claim() turns it to running, and decide()
 * closes it as accepted or refused, or requeue() sends it back. An accepted job is copied into
 * rides under the same id, and the boards read rides alone. Methods that write and then act on the
 * outcome ask db_.changes() right after the statement, so no other write may come between the two.
 */
#include "server/store.h"

#include <ctime>

#include "server/secret.h"

namespace server {

namespace {

// Runs at each opening, and IF NOT EXISTS leaves present tables as they are, so editing a column
// here does not alter an existing file. NOCASE makes the UNIQUE on name treat "Ann" and "ann" as
// one name. The UNIQUE on jobs.sha256 is what enqueue() relies on to spot a repeated upload.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  secret_sha256 TEXT NOT NULL,
  created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS jobs(
  id INTEGER PRIMARY KEY,
  player INTEGER NOT NULL REFERENCES players(id),
  sha256 TEXT NOT NULL UNIQUE,
  level TEXT NOT NULL, bike TEXT NOT NULL,
  level_hash TEXT NOT NULL, build TEXT NOT NULL,
  claimed INTEGER NOT NULL,
  replay BLOB NOT NULL,
  state TEXT NOT NULL CHECK(state IN ('queued','running','accepted','refused')),
  attempts INTEGER NOT NULL DEFAULT 0,
  verified INTEGER,
  reason TEXT NOT NULL DEFAULT '',
  created INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS jobs_state ON jobs(state, id);
-- One row per accepted job (its id is the job's), so a verdict recorded twice ranks once.
CREATE TABLE IF NOT EXISTS rides(
  id INTEGER PRIMARY KEY REFERENCES jobs(id),
  player INTEGER NOT NULL REFERENCES players(id),
  level TEXT NOT NULL, bike TEXT NOT NULL,
  level_hash TEXT NOT NULL, build TEXT NOT NULL,
  hundredths INTEGER NOT NULL,
  created INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS rides_board ON rides(level, build, level_hash, bike, hundredths);
)sql";

// Whole seconds since the epoch. Two rows can share a value, so the queries order by id and not by
// created.
std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// The order is a contract with readJob(), which reads by position. There are eleven columns, 0 to
// 10, so a column appended after them, such as the replay in claim(), is number 11. COALESCE turns
// the NULL of an undecided or refused job into -1.
constexpr const char* kJobColumns =
    "id, player, level, bike, level_hash, build, state, reason, claimed, COALESCE(verified, -1), attempts";

// `c` is the position of the first job column, for a query that selects something ahead of them.
Job readJob(const Stmt& s, int c = 0) {
  Job j;
  j.id = s.i64(c);
  j.player = s.i64(c + 1);
  j.level = s.text(c + 2);
  j.bike = s.text(c + 3);
  j.levelHash = s.text(c + 4);
  j.build = s.text(c + 5);
  j.state = s.text(c + 6);
  j.reason = s.text(c + 7);
  j.claimedHundredths = static_cast<int>(s.i64(c + 8));
  j.verifiedHundredths = static_cast<int>(s.i64(c + 9));
  j.attempts = static_cast<int>(s.i64(c + 10));
  return j;
}

}  // namespace

Store::Store(const std::string& path) : db_(path) { db_.exec(kSchema); }

// The plain secret exists only in the returned pair, since the row holds its hash. A taken name
// makes the insert do nothing, which shows as zero changes and not as an error.
std::optional<std::pair<Player, std::string>> Store::createPlayer(const std::string& name) {
  std::lock_guard lock(m_);
  const std::string secret = newSecret();
  Stmt s(db_,
         "INSERT INTO players(name, secret_sha256, created) VALUES(?1, ?2, ?3) ON CONFLICT(name) DO NOTHING");
  s.bind(1, name).bind(2, sha256Hex(secret)).bind(3, now()).run();
  if (db_.changes() == 0) return std::nullopt;
  return std::make_pair(Player{db_.lastId(), name}, secret);
}

// An unknown id and a wrong secret give the same empty answer. The step must come first in the
// condition, because the columns can be read only once there is a row.
std::optional<Player> Store::authenticate(std::int64_t id, const std::string& secret) {
  std::lock_guard lock(m_);
  Stmt s(db_, "SELECT name, secret_sha256 FROM players WHERE id = ?1");
  s.bind(1, id);
  if (!s.step() || !sameSecret(s.text(1), sha256Hex(secret))) return std::nullopt;
  return Player{id, s.text(0)};
}

// OR IGNORE turns a clash with the UNIQUE name into zero changed rows instead of an error.
bool Store::rename(std::int64_t id, const std::string& name) {
  std::lock_guard lock(m_);
  Stmt s(db_, "UPDATE OR IGNORE players SET name = ?2 WHERE id = ?1");
  s.bind(1, id).bind(2, name).run();
  if (db_.changes() == 1) return true;
  // Unchanged: either the name is another's, or it is this player's already (in any case).
  Stmt own(db_, "SELECT 1 FROM players WHERE id = ?1 AND name = ?2");
  own.bind(1, id).bind(2, name);
  if (!own.step()) return false;
  Stmt again(db_, "UPDATE players SET name = ?2 WHERE id = ?1");
  again.bind(1, id).bind(2, name).run();
  return true;
}

std::optional<Player> Store::player(std::int64_t id) {
  std::lock_guard lock(m_);
  Stmt s(db_, "SELECT name FROM players WHERE id = ?1");
  s.bind(1, id);
  if (!s.step()) return std::nullopt;
  return Player{id, s.text(0)};
}

// Insert and look-up share one transaction, and the look-up goes by content hash, so it finds the
// row whether it was just made or was there before. For a repeat, the job returned carries the
// first upload's player, state and claimed time, not those in `j`.
std::pair<Job, bool> Store::enqueue(const Job& j, const std::string& sha, const std::string& replay) {
  std::lock_guard lock(m_);
  Tx tx(db_);
  Stmt ins(
      db_,
      "INSERT INTO jobs(player, sha256, level, bike, level_hash, build, claimed, replay, state, created) "
      "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 'queued', ?9) ON CONFLICT(sha256) DO NOTHING");
  ins.bind(1, j.player).bind(2, sha).bind(3, j.level).bind(4, j.bike).bind(5, j.levelHash).bind(6, j.build);
  ins.bind(7, j.claimedHundredths).bindBlob(8, replay).bind(9, now()).run();
  // Exactly one change means the insert took place; a known hash leaves zero.
  const bool fresh = db_.changes() == 1;
  Stmt find(db_, std::string("SELECT ") + kJobColumns + " FROM jobs WHERE sha256 = ?1");
  find.bind(1, sha);
  find.step();
  Job out = readJob(find);
  tx.commit();
  return {out, fresh};
}

// The caller must hold m_. The mutex is not recursive, so a method that already has the lock calls
// this one, as calling job() would lock twice.
std::optional<Job> Store::jobLocked(std::int64_t id) {
  Stmt s(db_, std::string("SELECT ") + kJobColumns + " FROM jobs WHERE id = ?1");
  s.bind(1, id);
  if (!s.step()) return std::nullopt;
  return readJob(s);
}

std::optional<Job> Store::job(std::int64_t id) {
  std::lock_guard lock(m_);
  return jobLocked(id);
}

// Selecting and marking happen under one lock and one transaction, so two callers cannot be given
// the same job.
std::optional<ClaimedJob> Store::claim(const std::vector<std::string>& builds) {
  std::lock_guard lock(m_);
  Tx tx(db_);
  // The builds are few (one per registered verifier): one look-up each keeps the SQL fixed.
  std::optional<std::int64_t> pick;
  // Keeps the lowest id over all builds: if the oldest queued job is 7 for one build and 4 for
  // another, 4 is picked. An empty list picks nothing.
  for (const std::string& b : builds) {
    Stmt s(db_, "SELECT id FROM jobs WHERE state = 'queued' AND build = ?1 ORDER BY id LIMIT 1");
    s.bind(1, b);
    if (s.step() && (!pick || s.i64(0) < *pick)) pick = s.i64(0);
  }
  if (!pick) return std::nullopt;
  Stmt up(db_, "UPDATE jobs SET state = 'running', attempts = attempts + 1 WHERE id = ?1");
  up.bind(1, *pick).run();
  // Read after the update, so the job returned already says "running" and its attempts include the
  // run about to start. The worker compares that count with its limit.
  Stmt s(db_, std::string("SELECT ") + kJobColumns + ", replay FROM jobs WHERE id = ?1");
  s.bind(1, *pick);
  s.step();
  ClaimedJob c{readJob(s), s.text(11)};
  tx.commit();
  return c;
}

// The state condition makes the first verdict final: a second call changes no row and so adds no
// ride either.
void Store::decide(std::int64_t id, bool accepted, int hundredths, const std::string& reason) {
  std::lock_guard lock(m_);
  Tx tx(db_);
  Stmt up(db_, "UPDATE jobs SET state = ?2, verified = ?3, reason = ?4 WHERE id = ?1 AND state = 'running'");
  up.bind(1, id).bind(2, accepted ? "accepted" : "refused").bind(4, reason);
  // A refused job stores NULL, whatever `hundredths` holds, and reads back as -1.
  if (accepted)
    up.bind(3, hundredths);
  else
    up.bindNull(3);
  up.run();
  if (db_.changes() == 1 && accepted) {
    // The details are copied from the job row, while the time is the measured one passed in, never
    // the claimed one. Using the job's id as the ride's id is what lets rideReplay() find the file
    // later.
    Stmt ins(db_,
             "INSERT OR IGNORE INTO rides(id, player, level, bike, level_hash, build, hundredths, created) "
             "SELECT id, player, level, bike, level_hash, build, ?2, ?3 FROM jobs WHERE id = ?1");
    ins.bind(1, id).bind(2, hundredths).bind(3, now()).run();
  }
  tx.commit();
}

// claim() has already added one to attempts. With `countRun` false a first run goes from 1 back to
// 0, otherwise it stays 1. The id is unchanged, so the job returns to its old place in the queue,
// ahead of later uploads.
void Store::requeue(std::int64_t id, bool countRun) {
  std::lock_guard lock(m_);
  Stmt s(db_,
         "UPDATE jobs SET state = 'queued', attempts = attempts - ?2 WHERE id = ?1 AND state = 'running'");
  s.bind(1, id).bind(2, countRun ? 0 : 1).run();
}

// Takes back all running jobs without asking who runs them, so it must be called before a worker
// claims any. Attempts are kept, so the broken run still counts.
int Store::recoverRunning() {
  std::lock_guard lock(m_);
  Stmt s(db_, "UPDATE jobs SET state = 'queued' WHERE state = 'running'");
  s.run();
  return db_.changes();
}

std::int64_t Store::pending() {
  std::lock_guard lock(m_);
  Stmt s(db_, "SELECT COUNT(*) FROM jobs WHERE state IN ('queued', 'running')");
  s.step();
  return s.i64(0);
}

// The queries run under one lock, so the top rows, the count and the asking player's position
// describe the same state.
Board Store::board(const std::string& level, const std::string& bike, const std::string& levelHash,
                   const std::string& build, std::optional<std::int64_t> me, int limit, int aroundRows) {
  std::lock_guard lock(m_);
  // Each player's best ride (SQLite takes the bare columns from the row holding the MIN), ranked.
  const char* ranked =
      "WITH best AS (SELECT id, player, bike, MIN(hundredths) AS h FROM rides "
      "  WHERE level = ?1 AND level_hash = ?2 AND build = ?3 AND (?4 = '' OR bike = ?4) GROUP BY player), "
      "ranked AS (SELECT ROW_NUMBER() OVER (ORDER BY h, id) AS pos, id, player, bike, h FROM best) "
      "SELECT pos, ranked.id, player, players.name, bike, h FROM ranked JOIN players ON players.id = player ";
  auto rows = [&](Stmt& s) {
    std::vector<BoardRow> out;
    while (s.step())
      out.push_back(BoardRow{s.i64(0), s.i64(1), s.i64(2), s.text(3), s.text(4), static_cast<int>(s.i64(5))});
    return out;
  };
  Board b;
  {
    Stmt s(db_, std::string(ranked) + "WHERE pos <= ?5 ORDER BY pos");
    s.bind(1, level).bind(2, levelHash).bind(3, build).bind(4, bike).bind(5, limit);
    b.top = rows(s);
  }
  {
    // Counts players, not rides, under the same conditions as the ranking, so it is the full board
    // size even when `limit` cuts the top rows.
    Stmt s(db_,
           "SELECT COUNT(DISTINCT player) FROM rides WHERE level = ?1 AND level_hash = ?2 AND build = ?3 "
           "AND (?4 = '' OR bike = ?4)");
    s.bind(1, level).bind(2, levelHash).bind(3, build).bind(4, bike);
    s.step();
    b.entries = s.i64(0);
  }
  if (me) {
    Stmt s(db_, std::string(ranked) + "WHERE player = ?5");
    s.bind(1, level).bind(2, levelHash).bind(3, build).bind(4, bike).bind(5, *me);
    if (s.step()) b.myPosition = s.i64(0);
  }
  if (b.myPosition) {
    // The range may run off either end of the board. Position 1 with two rows around asks for -1
    // to 3 and gets 1 to 3.
    Stmt s(db_, std::string(ranked) + "WHERE pos BETWEEN ?5 AND ?6 ORDER BY pos");
    s.bind(1, level).bind(2, levelHash).bind(3, build).bind(4, bike);
    s.bind(5, *b.myPosition - aroundRows).bind(6, *b.myPosition + aroundRows);
    b.around = rows(s);
  }
  return b;
}

// Ride ids are job ids, so newest means latest uploaded among the accepted rides, not latest
// verified.
std::string Store::newestLevelHash(const std::string& level, const std::string& build) {
  std::lock_guard lock(m_);
  Stmt s(db_, "SELECT level_hash FROM rides WHERE level = ?1 AND build = ?2 ORDER BY id DESC LIMIT 1");
  s.bind(1, level).bind(2, build);
  return s.step() ? s.text(0) : std::string();
}

// The file is stored once, in the job row. Joining from rides means a queued or refused job yields
// nothing, even though its replay is there.
std::optional<std::string> Store::rideReplay(std::int64_t ride) {
  std::lock_guard lock(m_);
  Stmt s(db_, "SELECT jobs.replay FROM rides JOIN jobs ON jobs.id = rides.id WHERE rides.id = ?1");
  s.bind(1, ride);
  if (!s.step()) return std::nullopt;
  return s.text(0);
}

}  // namespace server
