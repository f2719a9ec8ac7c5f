// The log's terminal echo: a plain line prints the first time its text comes, its repeats stay
// off the terminal (one line at exit counts them); a warning prints again whenever it comes back,
// a run of it folded into one "(×N)" line, flushed when a different line comes, the echo goes off
// or the program exits. The kept log (what --dump writes) keeps every line.

#include "engine/debug.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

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

TEST_F(DebugEcho, APlainLinePrintsOnceAWarningEachTimeItComesBack) {
  testing::internal::CaptureStderr();
  for (int i = 0; i < 5; ++i) Debug::Log("speed 12");
  Debug::LogWarning("speed 12");  // a warning is another line
  Debug::LogWarning("speed 12");
  Debug::Log("once");
  Debug::LogWarning("speed 12");  // back after another line: news again
  Debug::Log("twice");
  Debug::Log("twice");
  Debug::Log("speed 12");  // seen before, even with other lines between
  Debug::FlushEcho();
  Debug::Log("after");
  Debug::SetEcho(false);
  Debug::Log("off");
  Debug::SetEcho(true);
  Debug::Log("after");
  Debug::Log("off");  // kept while the echo was off, so never printed yet
  Debug::ClearLog();  // a fresh log shows its lines afresh
  Debug::Log("after");
  Debug::SetEcho(false);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(out,
            "speed 12\n"
            "warning: speed 12\n"
            "warning: speed 12 (\u00d72)\n"
            "once\n"
            "warning: speed 12\n"
            "twice\n"
            "after\n"
            "off\n"
            "after\n");
  EXPECT_EQ(Debug::Lines().size(), 1u);
  for (int i = 0; i < 3; ++i) Debug::Log("kept");
  EXPECT_EQ(Debug::Count("kept"), 3) << "the kept log is not folded";
}

TEST_F(DebugEcho, APendingCountAndTheLinesKeptOffPrintAtExit) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(fds[1], 2);
    close(fds[0]);
    for (int i = 0; i < 3; ++i) Debug::Log("tick");
    for (int i = 0; i < 3; ++i) Debug::LogWarning("tock");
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
  EXPECT_EQ(out,
            "tick\nwarning: tock\nwarning: tock (\u00d73)\n"
            "log: 2 repeated lines kept off the terminal (all are in the log and --dump)\n");
}

}  // namespace
}  // namespace engine
