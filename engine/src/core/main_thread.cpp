#include "engine/main_thread.h"

#include <exception>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/debug.h"

namespace engine {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> jobs;
};

// Never destroyed: worker threads may still post while static destructors run at exit.
Queue& queue() {
  static Queue* q = new Queue;
  return *q;
}

}  // namespace

void MainThread::Post(std::function<void()> fn) {
  if (!fn) return;
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  q.jobs.push_back(std::move(fn));
}

size_t MainThread::RunPending() {
  Queue& q = queue();
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(q.mutex);
    batch.swap(q.jobs);
  }
  // The lock is released while jobs run, so a job may post (its job waits for the next frame).
  for (auto& job : batch) {
    // One faulty job must not take the frame loop down nor drop the jobs behind it.
    try {
      job();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("MainThread: a posted job threw: ") + e.what());
    } catch (...) {
      Debug::LogError("MainThread: a posted job threw a non-standard exception");
    }
  }
  return batch.size();
}

size_t MainThread::PendingCount() {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  return q.jobs.size();
}

}  // namespace engine
