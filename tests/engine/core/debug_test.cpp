// The log's terminal echo folds runs of identical lines into one "(×N)" line,
// flushed when a different line comes, the echo goes off or the program exits;
// the kept log (what --dump writes) keeps every line.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/debug.h"

namespace engine {
namespace {

class DebugEcho : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::FlushEcho();  // nothing pending from earlier tests
    Debug::SetEcho(true);
    Debug::ClearLog();
  }
  void TearDown() override { Debug::ClearLog(); }
};

TEST_F(DebugEcho, RunsOfIdenticalLinesFoldOnTheTerminalOnly) {
  testing::internal::CaptureStderr();
  for (int i = 0; i < 5; ++i) Debug::Log("speed 12");
  Debug::LogWarning("speed 12");  // a warning is another line
  Debug::LogWarning("speed 12");
  Debug::Log("once");
  Debug::Log("twice");
  Debug::Log("twice");
  Debug::Log("speed 12");
  Debug::FlushEcho();
  Debug::Log("after");
  Debug::SetEcho(false);  // switching off flushes a pending run first
  Debug::Log("after");
  Debug::SetEcho(true);
  Debug::Log("after");
  Debug::SetEcho(false);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out,
            "speed 12\n"
            "speed 12 (\u00d75)\n"
            "warning: speed 12\n"
            "warning: speed 12 (\u00d72)\n"
            "once\n"
            "twice\n"
            "twice (\u00d72)\n"
            "speed 12\n"
            "after\n"
            "after\n");
  EXPECT_EQ(Debug::Lines().size(), 14u) << "the kept log is not folded";
  EXPECT_EQ(Debug::Count("speed 12"), 8);
}

TEST_F(DebugEcho, ACountStillPendingPrintsAtExit) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(fds[1], 2);
    close(fds[0]);
    for (int i = 0; i < 3; ++i) Debug::Log("tick");
    std::exit(0);
  }
  close(fds[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(out, "tick\ntick (\u00d73)\n");
}

}  // namespace
}  // namespace engine
