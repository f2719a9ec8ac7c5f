// The preference store under SIGKILL: a child process writes preferences without
// pause and is killed at random moments, again and again; every reopen must find
// each key at the value it last had or at a later one the child wrote, never
// garbage, and never a store that has to be moved aside as corrupt.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "storage/prefs_store.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

constexpr int kKeys = 6;

// The string written under key k at generation g: its length varies so rows move between pages.
std::string payload(int k, long g) {
  std::string s = std::to_string(g);
  s += ':';
  s.append(static_cast<size_t>(20 + (g * 37 + k * 11) % 400), static_cast<char>('a' + k));
  return s;
}

long generationOf(const std::string& s) {
  size_t colon = s.find(':');
  return colon == std::string::npos ? -1 : std::strtol(s.substr(0, colon).c_str(), nullptr, 10);
}

// Key `prefix``k` ("n0", "s3").
std::string keyName(char prefix, int k) {
  std::string s(1, prefix);
  s += std::to_string(k);
  return s;
}

// Writes generation after generation of every key until killed (or 3 s pass).
[[noreturn]] void writeForever(const fs::path& dir, long firstGeneration) {
  auto store = PrefsStore::open(dir);
  const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  for (long g = firstGeneration; std::chrono::steady_clock::now() < stop; ++g)
    for (int k = 0; k < kKeys; ++k) {
      store->setInt(keyName('n', k), static_cast<int>(g));
      store->setString(keyName('s', k), payload(k, g));
    }
  _exit(0);
}

TEST(PrefsCrashSafety, EveryReopenAfterAKillFindsTheOldOrANewValueOfEveryKey) {
  std::string pattern = (fs::path(::testing::TempDir()) / "prefs-crash-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  Debug::SetEcho(false);
  std::mt19937 rng(std::random_device{}());
  std::uniform_int_distribution<int> delayUs(0, 6000);

  std::vector<long> lastInt(kKeys, -1), lastString(kKeys, -1);  // -1: not yet seen
  long next = 0;
  int killedMidRun = 0;
  for (int kill = 0; kill < 200; ++kill) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) writeForever(dir, next);
    usleep(static_cast<useconds_t>(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    killedMidRun += WIFSIGNALED(status);

    Debug::ClearLog();
    auto store = PrefsStore::open(dir);
    ASSERT_FALSE(store->isInMemory())
        << "kill " << kill << ": " << (Debug::Lines().empty() ? "" : Debug::Lines()[0].text);
    for (int k = 0; k < kKeys; ++k) {
      std::optional<int> n = store->getInt(keyName('n', k));
      std::optional<std::string> s = store->getString(keyName('s', k));
      if (lastInt[k] >= 0) {
        ASSERT_TRUE(n) << "kill " << kill << ": n" << k << " was lost";
      }
      if (lastString[k] >= 0) {
        ASSERT_TRUE(s) << "kill " << kill << ": s" << k << " was lost";
      }
      if (n) {
        ASSERT_GE(*n, lastInt[k]) << "kill " << kill << ": n" << k << " went back";
        ASSERT_LT(*n, next + 100000000) << "kill " << kill << ": n" << k << " is garbage";
        lastInt[k] = *n;
      }
      if (s) {
        const long g = generationOf(*s);
        ASSERT_EQ(*s, payload(k, g)) << "kill " << kill << ": s" << k << " is garbage";
        ASSERT_GE(g, lastString[k]) << "kill " << kill << ": s" << k << " went back";
        lastString[k] = g;
      }
      next = std::max({next, lastInt[k] + 1, lastString[k] + 1});
    }
    ASSERT_TRUE(Debug::Lines().empty()) << "kill " << kill << ": " << Debug::Lines()[0].text;
  }
  for (const auto& entry : fs::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
  EXPECT_GT(next, 0) << "the children never got to write";
  RecordProperty("generations", static_cast<int>(next));
  EXPECT_GE(killedMidRun, 200) << "every child was still writing when killed";
  Debug::SetEcho(true);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
