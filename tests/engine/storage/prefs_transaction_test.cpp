// Read-modify-writes of the preference store that two processes cannot split:
// additions and transactions, with another connection to the same file standing in
// for a second game (SQLite locks connections of one process as it locks processes).

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/debug.h"
#include "storage/prefs_store.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

class PrefsTransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "prefs-tx-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    Debug::SetEcho(false);
    Debug::ClearLog();
  }
  void TearDown() override {
    Debug::SetEcho(true);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path file() const { return dir_ / PrefsStore::kFileName; }
  fs::path dir_;
};

// The write lock of another connection, released after `ms` on a thread of its own.
class LockFor {
 public:
  LockFor(const fs::path& file, int ms) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    release_ = std::thread([this, ms] {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    });
  }
  ~LockFor() {
    release_.join();
    sqlite3_close(db_);
  }

 private:
  sqlite3* db_ = nullptr;
  std::thread release_;
};

TEST_F(PrefsTransactionTest, AdditionsOfTwoStoresOnOneFileAllCountAndClampAtTheIntRange) {
  auto a = PrefsStore::open(dir_);
  auto b = PrefsStore::open(dir_);
  a->setString("Scoredata", "not a number");  // an addition replaces another kind
  EXPECT_TRUE(a->addInt("Scoredata", 500));
  {
    LockFor other(file(), 300);
    // Both queue behind the lock, and each store reads its own additions at once.
    EXPECT_TRUE(a->addInt("Scoredata", 400));
    EXPECT_TRUE(b->addInt("Scoredata", 300));
    EXPECT_EQ(a->getInt("Scoredata"), 900);
    EXPECT_EQ(b->getInt("Scoredata"), 800);
  }
  for (int i = 0; i < 200 && (a->queuedWrites() || b->queuedWrites()); ++i) usleep(10000);
  EXPECT_EQ(a->getInt("Scoredata"), 1200);
  EXPECT_EQ(b->getInt("Scoredata"), 1200);

  a->setInt("near.top", INT_MAX - 1);
  a->addInt("near.top", 5);
  a->setInt("near.bottom", INT_MIN + 1);
  a->addInt("near.bottom", -5);
  EXPECT_EQ(b->getInt("near.top"), INT_MAX);
  EXPECT_EQ(b->getInt("near.bottom"), INT_MIN);
}

TEST_F(PrefsTransactionTest, ATransactionWaitsForAnotherLockOrWritesNothing) {
  auto store = PrefsStore::open(dir_);
  store->setInt("best", 900);
  // A check-then-write: keep the smaller time.
  auto keepSmaller = [&](int t) {
    return store->transact(
        [t](PrefsTransaction& tx) {
          if (tx.getInt("best").value_or(INT_MAX) <= t) return false;
          tx.setInt("best", t);
          tx.setString("best.replay", "replays/" + std::to_string(t));
          return true;
        },
        2000);
  };
  {
    LockFor other(file(), 300);
    auto r = keepSmaller(800);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_TRUE(r.value());
  }
  auto slower = keepSmaller(850);
  ASSERT_TRUE(slower.ok());
  EXPECT_FALSE(slower.value()) << "the body's own no";
  {
    LockFor other(file(), 500);
    auto r = store->transact(
        [](PrefsTransaction& tx) {
          tx.setInt("best", 1);
          return true;
        },
        50);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error().find("stayed locked by another process"), std::string::npos) << r.error();
  }
  auto reopened = PrefsStore::open(dir_);
  EXPECT_EQ(reopened->getInt("best"), 800);
  EXPECT_EQ(reopened->getString("best.replay"), "replays/800");
}

// Two games started at once on a fresh folder both create the store and switch it to WAL: neither may end
// up with preferences in memory (and so save nothing) for having met the other's lock.
TEST_F(PrefsTransactionTest, TwoGamesOpeningAFreshStoreAtOnceBothGetTheFile) {
  for (int round = 0; round < 100; ++round) {
    const fs::path dir = dir_ / std::to_string(round);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(PrefsStore::open(dir)->isInMemory() ? 1 : 0);
    const bool inMemory = PrefsStore::open(dir)->isInMemory();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(inMemory) << "round " << round;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round << ": the other game";
  }
}

}  // namespace
}  // namespace engine
