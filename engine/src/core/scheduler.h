#pragma once
// Timed calls (Invoke / InvokeRepeating) and delayed routines, both on scaled
// game time and both holding their component by handle, so a destroyed
// component's calls are skipped and its routine frames freed.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine.h"

namespace engine {

class Component;
class Behaviour;

struct TimeState;

class Scheduler {
 public:
  /// `clock` (the context's) gives the game time and frame a routine's wait counts from; it outlives this.
  explicit Scheduler(const TimeState& clock) : clock_(clock) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // ---- timed calls ----
  void invoke(Behaviour* target, std::string_view method, double due, double interval, bool repeat);
  void cancel(const Component* target, std::string_view method);  // empty method: all
  bool isInvoking(const Component* target, std::string_view method) const;
  /// Runs every call due at game time `now` (in due order).
  void runDue(double now);

  // ---- routines ----
  RoutineId start(Behaviour* owner, Routine routine);
  void stop(RoutineId id);
  void stopAll(const Component* owner);
  int running(const Component* owner) const;
  /// Resumes every routine whose wait is over at game time `now` / frame `frame`.
  void resumeRoutines(double now, int frame);

  /// Drops all calls and routines of a component about to be freed.
  void forget(const Component* c);
  /// Drops, in one sweep, the calls and routines of every component whose handle reads as null
  /// (a destroy pass retires the handles of all it destroys before freeing them).
  void forgetDead();

  /// Game-time tolerance for "due" tests, so 15 frames of 1/60 s satisfy a 0.25 s wait.
  static constexpr double kEpsilon = 1e-6;

 private:
  struct Call {
    Handle target;
    std::string method;
    double due;
    double interval;
    bool repeat;
    uint64_t seq;
  };
  struct Entry {
    uint64_t id;
    Handle owner;
    Routine::Handle frame;
  };
  bool step(Entry& e);  // resumes once; false when finished
  const TimeState& clock_;
  std::vector<Call> calls_;
  std::vector<Entry> routines_;
  void kill(Entry& e);      // destroys a frame, or marks it when it is the one running now
  uint64_t executing_ = 0;  // routine being resumed right now
  Handle executingOwner_;
  bool killExecuting_ = false;  // it asked to stop itself
  uint64_t nextSeq_ = 1;
  uint64_t nextRoutine_ = 1;
};

}  // namespace engine
