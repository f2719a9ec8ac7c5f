/*
 * Checks the queue that carries work from other threads to the main one: Post adds a job, and
 * RunPending runs what is waiting on the calling thread and returns how many jobs it took. The
 * queue is shared by the whole process, so the fixture drains it before each test to keep the
 * counts exact.
 */
#include "engine/main_thread.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/debug.h"

using engine::MainThread::PendingCount;
using engine::MainThread::Post;
using engine::MainThread::RunPending;

namespace {

class MainThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    while (RunPending() > 0) {
    }
  }
};

TEST_F(MainThreadTest, RunsJobsInPostingOrderAndOnlyOnce) {
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) Post([&seen, i] { seen.push_back(i); });
  EXPECT_EQ(PendingCount(), 5u);
  EXPECT_TRUE(seen.empty()) << "nothing may run before RunPending";
  EXPECT_EQ(RunPending(), 5u);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(RunPending(), 0u);
  EXPECT_EQ(seen.size(), 5u);
}

TEST_F(MainThreadTest, JobPostedFromAJobWaitsForTheNextRun) {
  std::vector<int> seen;
  Post([&] {
    seen.push_back(1);
    // Posted during a run, this job is left for the next one, so a job that posts itself again
    // cannot keep RunPending from returning.
    Post([&] { seen.push_back(3); });
  });
  Post([&] { seen.push_back(2); });
  EXPECT_EQ(RunPending(), 2u);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(RunPending(), 1u);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(MainThreadTest, PostsFromManyThreadsAllRunKeepingEachThreadsOrder) {
  constexpr int kThreads = 8, kPerThread = 2000;
  std::vector<std::pair<int, int>> seen;  // only touched by jobs, i.e. on this thread
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&seen, t] {
      for (int i = 0; i < kPerThread; ++i) Post([&seen, t, i] { seen.emplace_back(t, i); });
    });
  // Drain while the posters are still running, as a frame loop would.
  size_t ran = 0;
  // Each pass runs what has arrived, then joins one thread. Jobs posted after the last drain
  // remain, hence the extra run once all threads are joined.
  for (auto& th : threads) {
    ran += RunPending();
    th.join();
  }
  ran += RunPending();
  ASSERT_EQ(ran, static_cast<size_t>(kThreads * kPerThread));
  ASSERT_EQ(seen.size(), ran);
  std::vector<int> next(kThreads, 0);
  for (auto [t, i] : seen) {
    // Jobs of different threads may interleave freely; next[t] is the index expected from thread t
    // alone.
    ASSERT_EQ(i, next[t]) << "thread " << t << " jobs out of order";
    ++next[t];
  }
}

TEST_F(MainThreadTest, ThrowingJobIsLoggedAndTheRestStillRun) {
  engine::Debug::ClearLog();
  std::vector<int> seen;
  Post([&] { seen.push_back(1); });
  Post([] { throw std::runtime_error("boom"); });
  Post([&] { seen.push_back(3); });
  // The throwing job counts as run.
  EXPECT_EQ(RunPending(), 3u);
  EXPECT_EQ(seen, (std::vector<int>{1, 3}));
  EXPECT_TRUE(engine::Debug::Contains("boom"));
}

}  // namespace
