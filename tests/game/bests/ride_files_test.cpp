// Writing a saved ride's files: a temporary name is created, never reused or followed.

#include "game/bests/ride_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/bests/replay_file.h"

namespace {
namespace fs = std::filesystem;

// Binary mode keeps every byte as stored, so the result can be compared with what was written. A
// file that cannot be opened gives an empty string here, not a failure.
std::string text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class RideFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "ride-files-XXXXXX").string();
    // mkdtemp writes the name it chose over the XXXXXX, so the pattern must be a writable string,
    // and it holds the real path only after the call has succeeded.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(RideFiles, ASymlinkPlantedAtATemporaryNameIsNotFollowed) {
  const fs::path victim = dir_ / "outside.txt";
  // The unnamed stream is closed at the end of the statement, so the text is on disk before any
  // link points at it.
  std::ofstream(victim) << "keep me";
  const fs::path replays = dir_ / "rides" / "replays";
  fs::create_directories(replays);

  // The store's own writer, and a replay saved by path: both through a temporary name.
  const fs::path direct = replays / "best-TraxLevel-2-Playerbike1-0123456789abcdef.replay.tmp";
  fs::create_symlink(victim, direct);
  auto wrote = rideFiles::writeNew(direct.string(), "ride");
  EXPECT_FALSE(wrote.ok());
  EXPECT_NE(wrote.error().find(direct.string()), std::string::npos) << wrote.error();

  const fs::path saved = replays / "watched.replay";
  // Asking temporaryFor for the name puts the link exactly where save is about to write.
  fs::create_symlink(victim, rideFiles::temporaryFor(saved.string()));
  ReplayFile r;
  r.level = "TraxLevel-2";
  r.bike = "Playerbike1";
  EXPECT_FALSE(r.save(saved.string()).ok());
  // exists() follows links, so a link renamed to the final name would be seen here as well.
  EXPECT_FALSE(fs::exists(saved));

  EXPECT_EQ(text(victim), "keep me");
  EXPECT_TRUE(fs::is_symlink(direct)) << "what is there is left as it is";
}

TEST_F(RideFiles, ANewFileHoldsAllItsBytesAndAnExistingNameIsNeverReplaced) {
  // Nothing has made "sub" yet: the first write has to create the missing directory itself.
  const fs::path a = dir_ / "sub" / "a.ghost", b = dir_ / "sub" / "b.ghost";
  const std::string bytes(100000, 'x');
  ASSERT_TRUE(rideFiles::writeNew(a.string(), bytes).ok());
  EXPECT_EQ(text(a), bytes);
  EXPECT_FALSE(rideFiles::writeNew(a.string(), "other").ok());
  ASSERT_TRUE(rideFiles::writeNew(b.string(), "b").ok());
  // A plain POSIX rename would replace the target without a word; this one must refuse and leave
  // both files as they were.
  EXPECT_FALSE(rideFiles::renameNew(b.string(), a.string()).ok());
  EXPECT_EQ(text(a), bytes);
  EXPECT_EQ(text(b), "b");
}

// A disk that takes only part of the file: the write fails and leaves no half file behind.
TEST_F(RideFiles, AWriteTheDiskCannotHoldFailsAndLeavesNothing) {
  const fs::path path = dir_ / "full.replay.tmp";
  // The size limit and the ignored signal belong to a whole process, so they are set in a child
  // and the tests that follow keep their own.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Going over the limit raises SIGXFSZ, which kills the process by default. Ignored, it lets
    // the write return an error that writeNew can report.
    signal(SIGXFSZ, SIG_IGN);
    // 4096 of the 100000 bytes fit, so the failure comes after the file has been created and
    // partly filled.
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    auto r = rideFiles::writeNew(path.string(), std::string(100000, 'x'));
    // A failed expectation in the child would not reach the parent, so the exit code carries the
    // verdict. _exit skips the exit handlers and buffers inherited from the parent.
    _exit(r.ok() ? 1 : r.error().find("cannot write it") == std::string::npos ? 2 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "1: the write was reported as done; 2: the error says nothing of the write";
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(RideFiles, OnlyTemporaryFilesOfGamesNoLongerRunningAreStale) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(0);
  // Until it is waited for, an ended child still holds its process number. Reaping it makes the
  // number belong to no process.
  waitpid(child, nullptr, 0);
  struct Case {
    std::string name;
    bool stale;
  };
  const Case cases[] = {
      {"recent-0123456789abcdef.replay." + std::to_string(child) + ".tmp", true},       // its game has ended
      {"recent-0123456789abcdef.replay." + std::to_string(getppid()) + ".tmp", false},  // still running
      {"best-TraxLevel-2-Playerbike1.replay.tmp", true},  // an older game's fixed name
      {"recent-0123456789abcdef.replay", false},          // not a temporary file
  };
  for (const Case& c : cases) EXPECT_EQ(rideFiles::isStaleTemporary(c.name), c.stale) << c.name;
}

}  // namespace
