// PlayerPrefs and its SQLite store: defaults and kinds, persistence across
// reopen and across a killed process, corrupt files moved aside, fallbacks.

#include "storage/prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "engine/debug.h"
#include "engine/player_prefs.h"
#include "engine/scoped_context.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// A file that is missing or can't be opened gives an empty string, not an error, so callers that
// need real content check for emptiness themselves.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces whatever the file held. The stream closes on return, so a store opened next sees all
// the bytes.
void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Adds up the warning flags of the log lines kept since the last Debug::ClearLog, so a test that
// counts warnings has to clear the log after its own setup.
int warningCount() {
  int n = 0;
  for (const auto& line : Debug::Lines()) n += line.warning;
  return n;
}

// The size check has to come first: for a name shorter than the tail the subtraction would wrap
// around, and compare would throw for a position past the end.
bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Database files set aside in `dir` (their -wal/-shm/-journal companions not counted).
std::vector<fs::path> asideFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    // rfind with position 0 can only match at the start, so this is a prefix test that doesn't
    // search the rest of the name.
    if (name.rfind("prefs.sqlite.corrupt-", 0) == 0 && !endsWith(name, "-wal") && !endsWith(name, "-shm") &&
        !endsWith(name, "-journal"))
      out.push_back(entry.path());
  }
  // Directory iteration has no defined order; sorting makes the result the same on each run.
  std::sort(out.begin(), out.end());
  return out;
}

// Gives each test a directory of its own and an empty log. Tests that never call UseStore work on
// the prefs of run_ alone; the others open a PrefsStore on dir_, often several times, to see what
// reached the file.
class PrefsStoreTest : public ::testing::Test {
 protected:
  enginetest::ScopedContext run_;  // a fresh run: its prefs start empty
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "prefs-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place with a unique suffix, so pattern must be a writable
    // string, and it holds the real path only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Debug::SetEcho(false);
    Debug::ClearLog();
  }
  void TearDown() override {
    Debug::SetEcho(true);
    std::error_code ec;
    // The error_code overload doesn't throw, so a leftover that can't be deleted doesn't fail a
    // test that has already passed.
    fs::remove_all(dir_, ec);
  }
  fs::path file() const { return dir_ / PrefsStore::kFileName; }

  fs::path dir_;
};

TEST_F(PrefsStoreTest, AbsentKeysAndMismatchedKindsReadAsDefaults) {
  PlayerPrefs::SetInt("Scoredata", 300);
  PlayerPrefs::SetString("bike1data", "true");

  EXPECT_EQ(PlayerPrefs::GetInt("allleveldata"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("allleveldata", 1), 1);
  EXPECT_EQ(PlayerPrefs::GetString("bike2data"), "");
  EXPECT_EQ(PlayerPrefs::GetString("bike2data", "false"), "false");
  // The defaults 7 and "x" differ from the stored values, so a read that wrongly fell back to its
  // default would show.
  EXPECT_EQ(PlayerPrefs::GetInt("Scoredata", 7), 300);
  EXPECT_EQ(PlayerPrefs::GetString("bike1data", "x"), "true");
  // The other kind reads as the default, and probing stays silent.
  EXPECT_EQ(PlayerPrefs::GetInt("bike1data", -5), -5);
  EXPECT_EQ(PlayerPrefs::GetString("Scoredata", "none"), "none");
  EXPECT_TRUE(Debug::Lines().empty());

  EXPECT_TRUE(PlayerPrefs::HasKey("Scoredata"));
  EXPECT_TRUE(PlayerPrefs::HasKey("bike1data"));
  EXPECT_FALSE(PlayerPrefs::HasKey("isFirstTime"));
}

TEST_F(PrefsStoreTest, WritesReplaceDeleteAndList) {
  PlayerPrefs::SetInt("b", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::SetString("a", "x");
  PlayerPrefs::SetInt("a", 9);  // a key holds one kind: the int replaces the string
  // A default string_view has a null data pointer as well as length 0. It must still be stored as
  // an empty string, which the expected list below confirms for "c".
  PlayerPrefs::SetString("c", std::string_view());
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 9);
  EXPECT_EQ(PlayerPrefs::GetString("a", "gone"), "gone");
  EXPECT_TRUE(PlayerPrefs::HasKey("c"));       // an empty string is still a value
  PlayerPrefs::SetInt(std::string_view(), 4);  // so is an empty key
  EXPECT_EQ(PlayerPrefs::GetInt(""), 4);
  PlayerPrefs::DeleteKey("");

  // The list comes back ordered by key, although the keys were first written in the order b, a, c.
  // The empty key was deleted just above, so three entries remain.
  std::vector<std::pair<std::string, PrefValue>> expected = {
      {"a", PrefValue(9)}, {"b", PrefValue(2)}, {"c", PrefValue(std::string())}};
  EXPECT_EQ(PlayerPrefs::All(), expected);

  PlayerPrefs::DeleteKey("b");
  // Deleting a key that was never set does nothing: the size check below finds "a" and "c" still
  // there.
  PlayerPrefs::DeleteKey("never-set");
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_EQ(PlayerPrefs::All().size(), 2u);
  PlayerPrefs::DeleteAll();
  EXPECT_TRUE(PlayerPrefs::All().empty());
}

TEST_F(PrefsStoreTest, ValuesSurviveReopening) {
  // The explicit length keeps the NUL in the middle, where a plain C string would end after six
  // bytes. It counts 35 characters plus the literal's own closing NUL. The quotes and the SQL text
  // would break any statement built by pasting the key or value into it.
  const std::string odd("h\xC3\xA9llo\0wor'ld\"; DROP TABLE prefs;--", 36);
  {
    auto store = PrefsStore::open(dir_);
    ASSERT_FALSE(store->isInMemory());
    PlayerPrefs::UseStore(store.get());
    PlayerPrefs::SetInt("min", INT_MIN);
    PlayerPrefs::SetInt("max", INT_MAX);
    PlayerPrefs::SetString(odd, odd);
    PlayerPrefs::SetInt("deleted", 1);
    PlayerPrefs::DeleteKey("deleted");
    // UseStore was given a bare pointer, so it is taken back before the store is destroyed at the
    // end of this block.
    PlayerPrefs::UseStore(nullptr);
  }
  auto store = PrefsStore::open(dir_);
  EXPECT_EQ(store->getInt("min"), INT_MIN);
  EXPECT_EQ(store->getInt("max"), INT_MAX);
  // The same bytes serve as key and as value, so this one read checks that both come back whole,
  // with the NUL, the quotes and the two-byte UTF-8 letter.
  EXPECT_EQ(store->getString(odd), odd);
  EXPECT_FALSE(store->hasKey("deleted"));
  EXPECT_EQ(warningCount(), 0);
}

// What a write promises once it has returned: it outlives the process even when nothing gets a
// chance to flush or close. The child does the writing, and the parent reopens the store after the
// child is dead.
TEST_F(PrefsStoreTest, WriteSurvivesKilledProcess) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // No destructor, no close, no checkpoint: the process dies right after the writes return.
    auto store = PrefsStore::open(dir_);
    store->setInt("allleveldata", 4);
    store->setString("bike1data", "true");
    store->setInt("allleveldata", 5);
    kill(getpid(), SIGKILL);
    // Reached only if the signal could not be sent. Leaving by _exit keeps the child from running
    // the rest of the test program, and the normal exit then fails the parent's WIFSIGNALED check.
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child did not die by SIGKILL";

  auto store = PrefsStore::open(dir_);
  // The last of the two writes to this key counts: 5, not the 4 written first.
  EXPECT_EQ(store->getInt("allleveldata"), 5);
  EXPECT_EQ(store->getString("bike1data"), "true");
  EXPECT_EQ(warningCount(), 0);
}

// Another connection holding the write lock, as another running game or a sqlite3 shell would.
class LockHolder {
 public:
  // BEGIN IMMEDIATE takes the write lock at once instead of at the first write, so the file is
  // locked as soon as the constructor returns. Reads by other connections still work when the
  // database is in WAL mode.
  explicit LockHolder(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  // Closing also ends a transaction that is still open, so the lock goes with the object even when
  // release was not called.
  ~LockHolder() { sqlite3_close(db_); }
  // Nothing was written under the lock, so the rollback undoes no data and only frees it. The
  // connection stays open, and committed can still be used afterwards.
  void release() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }
  // The committed value of `key` as another process reads it.
  std::string committed(const std::string& key) {
    sqlite3_stmt* stmt = nullptr;
    std::string out = "(none)";
    // A row fills either int_value or text_value, and coalesce picks the one that isn't NULL. An
    // int is read as text below, so a stored 3 comes back as "3".
    sqlite3_prepare_v2(db_, "SELECT coalesce(int_value, text_value) FROM prefs WHERE key = ?1", -1, &stmt,
                       nullptr);
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
};

// While another connection holds the lock, writes go to a queue and reads look at the queue before
// the file. Once the lock is free the queue drains into the file, and later writes bypass it
// again.
TEST_F(PrefsStoreTest, WritesUnderAnotherProcesssLockAreSeenAtOnceAndLandWhenItIsFree) {
  {
    auto store = PrefsStore::open(dir_);
    store->setInt("allleveldata", 1);
    store->setString("bike1data", "false");
    store->setString("old", "x");
  }
  // The store is opened before the lock is taken, so that only the writes, and not the opening,
  // meet the lock.
  auto store = PrefsStore::open(dir_);
  LockHolder other(file());
  // Each write returns at once (a bounded short wait) and later reads see it.
  EXPECT_TRUE(store->setInt("allleveldata", 2));
  EXPECT_TRUE(store->setString("bike1data", "true"));
  EXPECT_TRUE(store->deleteKey("old"));
  EXPECT_TRUE(store->setInt("allleveldata", 3));
  EXPECT_EQ(store->getInt("allleveldata"), 3);
  EXPECT_EQ(store->getString("bike1data"), "true");
  EXPECT_FALSE(store->hasKey("old"));
  // The listing merges the queue with the file: "old" is still a row on disk, but its queued
  // delete hides it, which leaves two entries.
  auto all = store->all();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].first, "allleveldata");
  EXPECT_EQ(std::get<int>(all[0].second), 3);
  // Each call is queued on its own: two writes to "allleveldata", one to "bike1data" and one
  // delete make four. Writes to the same key are not folded together.
  EXPECT_EQ(store->queuedWrites(), 4u);
  EXPECT_EQ(other.committed("allleveldata"), "1") << "nothing lands while the lock is held";
  EXPECT_EQ(Debug::Count("prefs: " + file().string() +
                         " is locked by another process; saving in the background until it is free"),
            1);

  other.release();
  // The queue drains in the background, so the test polls it: at most 1000 waits of 10 ms, about
  // ten seconds, and it stops as soon as the queue is empty.
  for (int i = 0; i < 1000 && store->queuedWrites() > 0; ++i) usleep(10000);
  EXPECT_EQ(store->queuedWrites(), 0u);
  EXPECT_EQ(other.committed("allleveldata"), "3");
  EXPECT_EQ(other.committed("old"), "(none)");
  EXPECT_TRUE(store->setInt("after", 1)) << "with the queue empty writes go straight to the file again";
  EXPECT_EQ(store->queuedWrites(), 0u);
  EXPECT_EQ(other.committed("after"), "1");
  // The one warning is the lock message checked above. Draining the queue and writing directly
  // again add none.
  EXPECT_EQ(warningCount(), 1);
}

// Destroying a store with queued writes must block until they are in the file. If the destructor
// dropped the queue, the reopened store would still read 1.
TEST_F(PrefsStoreTest, QueuedWritesLandBeforeTheStoreCloses) {
  { PrefsStore::open(dir_)->setInt("allleveldata", 1); }
  {
    auto store = PrefsStore::open(dir_);
    LockHolder other(file());
    EXPECT_TRUE(store->setInt("allleveldata", 9));
    EXPECT_TRUE(store->setString("bike2data", "true"));
    // The release has to come from another thread, because the main thread is blocked inside reset
    // at that moment. The 300 ms give reset time to start while the lock is still held.
    std::thread releaser([&] {
      usleep(300000);
      other.release();
    });
    store.reset();  // waits for the lock to go and the writes to land
    // The thread uses `other` by reference, so it must end before `other` is destroyed. A
    // std::thread destroyed without a join would also end the program.
    releaser.join();
  }
  auto store = PrefsStore::open(dir_);
  EXPECT_EQ(store->getInt("allleveldata"), 9);
  EXPECT_EQ(store->getString("bike2data"), "true");
  EXPECT_FALSE(Debug::Contains("lost"));
}

// Writes a sound store with enough rows to span many pages, then closes it.
std::string makeFullStore(const fs::path& dir) {
  {
    auto store = PrefsStore::open(dir);
    // 400 values of 200 bytes are 80,000 bytes, about twenty pages of 4096 bytes, so there are
    // pages well behind the header and schema to cut off or damage.
    for (int i = 0; i < 400; ++i) store->setString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
  }
  // Read only after the block has closed the store: until then the latest rows may sit in the -wal
  // file, and the main file alone would be incomplete.
  return readBytes(dir / PrefsStore::kFileName);
}

// Runs `sql` on `file`; with `keepWal` the connection closes without folding its -wal into the file.
void execSql(const fs::path& file, const char* sql, bool keepWal = false) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // SQLite normally folds the -wal into the database and deletes it when the last connection
  // closes. This switch turns that off, so the rows stay in the -wal as after a crash.
  if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// One way to spoil the preference file. make leaves the bad file in the directory it is given, and
// the test then opens a store there.
struct CorruptCase {
  const char* name;
  std::function<void(const fs::path& dir)> make;
  const char* reason;  // part of the warning
};

// googletest finds this by its name and uses it to print the parameter; without it, a failure
// would show the struct as raw bytes.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class PrefsCorruptTest : public PrefsStoreTest, public ::testing::WithParamInterface<CorruptCase> {};

// Each kind of bad file must go the same way: one warning that names the file, the reason and the
// new place, the old bytes kept unchanged under that place, and an empty store on disk that saves
// again.
TEST_P(PrefsCorruptTest, MovedAsideIntactAndReplacedByFreshStore) {
  GetParam().make(dir_);
  // Taken before the open, because the open renames the file and creates a new one under the old
  // name.
  const std::string original = readBytes(file());
  const std::string wal = file().string() + "-wal";
  const std::string originalWal = fs::exists(wal) ? readBytes(wal) : "";
  ASSERT_FALSE(original.empty());
  // Some cases open real stores to build their file. Clearing here leaves only the warnings of the
  // open under test to be counted.
  Debug::ClearLog();

  auto store = PrefsStore::open(dir_);

  ASSERT_EQ(warningCount(), 1) << (Debug::Lines().empty() ? "" : Debug::Lines()[0].text);
  const std::string& warning = Debug::Lines().back().text;
  EXPECT_NE(warning.find(file().string()), std::string::npos) << warning;
  EXPECT_NE(warning.find(GetParam().reason), std::string::npos) << warning;

  std::vector<fs::path> aside = asideFiles(dir_);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readBytes(aside[0]), original);
  // Only the case with an unfolded -wal brings one. Its rows exist nowhere else, so the -wal has
  // to move along under the matching name for the old database to stay readable.
  if (!originalWal.empty()) {
    EXPECT_EQ(readBytes(aside[0].string() + "-wal"), originalWal);
  }
  EXPECT_NE(warning.find(aside[0].string()), std::string::npos) << warning;

  ASSERT_FALSE(store->isInMemory());
  EXPECT_TRUE(store->all().empty());
  EXPECT_TRUE(store->setInt("Scoredata", 100));
  // The new store is closed and opened again to show that the replacement is a real file that
  // opens without a warning, not just an empty view in memory.
  store.reset();
  Debug::ClearLog();
  EXPECT_EQ(PrefsStore::open(dir_)->getInt("Scoredata"), 100);
  EXPECT_EQ(warningCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsCorruptTest,
    ::testing::Values(
        CorruptCase{"Garbage",
                    [](const fs::path& dir) {
                      std::string junk;
                      // 131 is odd, so each run of 256 bytes goes through every byte value once.
                      // The sequence starts 7, 138, 13 and has no SQLite header.
                      for (int i = 0; i < 5000; ++i) junk += static_cast<char>((i * 131 + 7) % 256);
                      writeBytes(dir / PrefsStore::kFileName, junk);
                    },
                    "not a database"},
        CorruptCase{"ForeignDatabase",
                    [](const fs::path& dir) {
                      // A sound SQLite file, so only the check of whose database it is can refuse
                      // it. It must be kept rather than gain a prefs table.
                      execSql(dir / PrefsStore::kFileName, "CREATE TABLE scores (who TEXT, points INT)");
                    },
                    "not this game's preference store"},
        CorruptCase{"ForeignDatabaseWithUnfoldedWal",
                    [](const fs::path& dir) {
                      execSql(dir / PrefsStore::kFileName,
                              "PRAGMA journal_mode=WAL; CREATE TABLE scores (who TEXT); "
                              "INSERT INTO scores VALUES ('someone')",
                              true);
                      // Guards the setup: with an empty or missing -wal this case would only
                      // repeat the one above.
                      ASSERT_TRUE(fs::file_size(dir / (std::string(PrefsStore::kFileName) + "-wal")) > 0);
                    },
                    "not this game's preference store"},
        CorruptCase{"OurIdWrongColumns",
                    [](const fs::path& dir) {
                      // The identity check passes here, so the columns themselves must be
                      // compared: this table has two, while the store's own has four, as the
                      // four-value inserts further down show.
                      execSql(dir / PrefsStore::kFileName,
                              "CREATE TABLE prefs (key TEXT PRIMARY KEY, value BLOB); "
                              "PRAGMA application_id=1398033218; PRAGMA user_version=1;");
                    },
                    "unexpected schema"},
        CorruptCase{"TruncatedToHalf",
                    [](const fs::path& dir) {
                      std::string bytes = makeFullStore(dir);
                      // The header still describes the full size while the later pages are gone,
                      // so the damage shows only when the file is compared with its header or read
                      // further.
                      writeBytes(dir / PrefsStore::kFileName, bytes.substr(0, bytes.size() / 2));
                    },
                    "malformed"},
        CorruptCase{"DamagedPage",  // header and schema fine; only the integrity check sees it
                    [](const fs::path& dir) {
                      std::string bytes = makeFullStore(dir);
                      // Overwrites 400 bytes from offset 12,488, inside the fourth page when pages
                      // are 4096 bytes. The file keeps its size, so a length check would not
                      // notice.
                      for (size_t i = 3 * 4096 + 200; i < 3 * 4096 + 600; ++i)
                        bytes[i] = static_cast<char>(i * 37 % 256);
                      writeBytes(dir / PrefsStore::kFileName, bytes);
                    },
                    "integrity check failed"},
        CorruptCase{"TruncatedInsideHeader",
                    [](const fs::path& dir) {
                      // An SQLite header takes 100 bytes. With 60 the opening signature is intact
                      // but the rest of the header is missing.
                      writeBytes(dir / PrefsStore::kFileName, makeFullStore(dir).substr(0, 60));
                    },
                    "malformed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, CompanionFilesMoveAsideWithTheCorruptFile) {
  writeBytes(file(), std::string(4096, 'x'));
  writeBytes(file().string() + "-wal", "old wal bytes");
  auto store = PrefsStore::open(dir_);
  std::vector<fs::path> aside = asideFiles(dir_);
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readBytes(aside[0].string() + "-wal"), "old wal bytes");
  EXPECT_NE(readBytes(file().string() + "-wal"), "old wal bytes");  // the fresh store's own
  EXPECT_EQ(warningCount(), 1);

  // A second bad file the same second gets its own name; nothing is overwritten.
  store.reset();
  // The store is closed first, so the new bad bytes replace a file that nobody has open.
  writeBytes(file(), std::string(4096, 'y'));
  PrefsStore::open(dir_);
  std::vector<std::string> contents;
  for (const auto& p : asideFiles(dir_)) contents.push_back(readBytes(p));
  ASSERT_EQ(contents.size(), 2u);
  // One file holds the x bytes and the other the y bytes, so the second move did not overwrite the
  // first.
  EXPECT_NE(contents[0], contents[1]);
}

// A row another program wrote that no int holds reads as absent, and the store can say why (the
// options log it); a row that reads has nothing to say.
TEST_F(PrefsStoreTest, AnIntBeyond32BitsReadsAsAbsentAndSaysWhy) {
  PrefsStore::open(dir_).reset();  // the schema
  // 4294968576 is 2^32 + 1280, so cutting it to 32 bits would give a believable 1280 instead of an
  // error. 'low' lies one below the smallest int, 'fine' is exactly the smallest, and 'real' is a
  // number but not a whole one.
  execSql(file(),
          "INSERT INTO prefs VALUES ('big', 'int', 4294968576, NULL), ('low', 'int', -2147483649, NULL),"
          " ('fine', 'int', -2147483648, NULL), ('real', 'int', 1.5, NULL)");
  auto store = PrefsStore::open(dir_);
  EXPECT_FALSE(store->hasKey("big"));
  EXPECT_EQ(store->unusable("big"), "4294968576 is beyond 32 bits");
  EXPECT_EQ(store->unusable("low"), "-2147483649 is beyond 32 bits");
  EXPECT_EQ(store->unusable("real"), "it is an int without a whole number");
  // Written as a subtraction because 2147483648 doesn't fit an int, so the smallest int can't be
  // written directly as an int literal.
  EXPECT_EQ(store->getInt("fine"), -2147483647 - 1);
  EXPECT_EQ(store->unusable("fine"), std::nullopt);
  EXPECT_EQ(store->unusable("absent"), std::nullopt);
  store->setInt("big", 3);
  EXPECT_EQ(store->unusable("big"), std::nullopt) << "a write on its way replaces the row";
}

TEST_F(PrefsStoreTest, UnusableDirectoryFallsBackToMemory) {
  writeBytes(dir_ / "plainfile", "x");
  // "plainfile" is a regular file, so no directory can be created below it. The game must go on
  // with preferences that last only for this run.
  auto store = PrefsStore::open(dir_ / "plainfile" / "stuntbike");
  EXPECT_TRUE(store->isInMemory());
  ASSERT_EQ(warningCount(), 1);
  EXPECT_NE(Debug::Lines()[0].text.find("plainfile"), std::string::npos);
  EXPECT_TRUE(store->setInt("Scoredata", 5));
  EXPECT_EQ(store->getInt("Scoredata"), 5);
}

TEST_F(PrefsStoreTest, UnopenableFileIsLeftAloneAndMemoryUsed) {
  // Not a content fault (here a directory in the way): the file must not be moved or touched.
  fs::create_directory(file());
  writeBytes(file() / "keep", "mine");
  auto store = PrefsStore::open(dir_);
  EXPECT_TRUE(store->isInMemory());
  EXPECT_EQ(warningCount(), 1);
  EXPECT_EQ(readBytes(file() / "keep"), "mine");
  EXPECT_TRUE(asideFiles(dir_).empty());
}

TEST_F(PrefsStoreTest, ReadOnlyFileIsLeftAloneAndMemoryUsed) {
  // Permission bits don't stop root, so the store would open for writing and the test would fail
  // for the wrong reason.
  if (geteuid() == 0) GTEST_SKIP() << "root writes through file permissions";
  PrefsStore::open(dir_)->setInt("Scoredata", 200);
  fs::permissions(file(), fs::perms::owner_read);
  const std::string before = readBytes(file());
  Debug::ClearLog();
  auto store = PrefsStore::open(dir_);
  EXPECT_TRUE(store->isInMemory());
  ASSERT_EQ(warningCount(), 1);
  EXPECT_NE(Debug::Lines()[0].text.find("read-only"), std::string::npos) << Debug::Lines()[0].text;
  // Neither changed nor moved: a file that can't be written is not a corrupt one, and the player's
  // values in it must stay where they are.
  EXPECT_EQ(readBytes(file()), before);
  EXPECT_TRUE(asideFiles(dir_).empty());
}

TEST(DefaultDataDirTest, FollowsXdgThenHome) {
  // The values are copied into strings, because setenv may invalidate the pointer that getenv
  // returned.
  std::string savedXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  // Keeps "unset" apart from "set but empty", which look the same in savedXdg. If the variable was
  // unset, the unsetenv further down already leaves it that way.
  bool hadXdg = std::getenv("XDG_DATA_HOME") != nullptr;

  setenv("HOME", "/home/rider", 1);
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(defaultDataDir("stuntbike"), fs::path("/data/xdg/stuntbike"));
  setenv("XDG_DATA_HOME", "relative/dir", 1);  // invalid by the XDG rules: ignored
  EXPECT_EQ(defaultDataDir("stuntbike"), fs::path("/home/rider/.local/share/stuntbike"));
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(defaultDataDir("stuntbike"), fs::path("/home/rider/.local/share/stuntbike"));

  setenv("HOME", savedHome.c_str(), 1);
  if (hadXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

}  // namespace
}  // namespace engine
