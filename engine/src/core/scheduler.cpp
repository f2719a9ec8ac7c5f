/*
 * Runs delayed method calls and coroutines on behalf of components, which both lists name by
 * handle, so a freed owner is noticed on the next lookup. invoke() queues calls that runDue()
 * makes once their time has come; start() runs a routine to its first wait and resumeRoutines()
 * carries it on from there. Each resumption goes through step(), which records in executing_ and
 * executingOwner_ what is running. Code that stops the running routine therefore only raises
 * killExecuting_, and step() frees the frame once control is back.
 */
#include "core/scheduler.h"

#include <algorithm>

#include "core/hook_delivery.h"
#include "core/time_state.h"
#include "engine/debug.h"
#include "engine/reflection.h"

namespace engine {

// ---------------------------------------------------------------------------
// Timed calls
// ---------------------------------------------------------------------------

Scheduler::~Scheduler() {
  for (auto& e : routines_)
    if (e.frame) e.frame.destroy();
}

void Scheduler::invoke(Behaviour* target, std::string_view method, double due, double interval, bool repeat) {
  // The sequence number orders calls with equal due times and lets runDue() find a repeating entry
  // again.
  calls_.push_back({target->handle(), std::string(method), due, interval, repeat, nextSeq_++});
}

void Scheduler::cancel(const Component* target, std::string_view method) {
  Handle h = target->handle();
  // An empty method name matches every call of the target.
  std::erase_if(calls_,
                [&](const Call& c) { return c.target == h && (method.empty() || c.method == method); });
}

bool Scheduler::isInvoking(const Component* target, std::string_view method) const {
  Handle h = target->handle();
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return c.target == h && (method.empty() || c.method == method); });
}

void Scheduler::runDue(double now) {
  // Calls made by the calls themselves wait for a later pass, even with a zero delay.
  std::vector<Call> due;
  for (auto& c : calls_)
    if (c.due <= now + kEpsilon) due.push_back(c);
  if (due.empty()) return;
  // One-shot entries leave before any method runs, so a method that invokes itself again adds a
  // fresh entry that this erase cannot take.
  std::erase_if(calls_, [&](const Call& c) { return c.due <= now + kEpsilon && !c.repeat; });
  std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (const Call& c : due) {
    auto* target = static_cast<Component*>(Object::Resolve(c.target));
    if (c.repeat) {
      // Move the repeating call on (it may have been cancelled meanwhile).
      auto it = std::find_if(calls_.begin(), calls_.end(), [&](const Call& x) { return x.seq == c.seq; });
      if (it == calls_.end()) continue;
      // Advances from the due time, not from now, so lateness does not add up. It moves one
      // interval per pass: with due 1.0, interval 0.5 and now 2.2, the method runs once and the
      // entry, now at 1.5, is due again next pass. A zero interval uses the fixed step so that the
      // time still advances.
      it->due += it->interval > 0 ? it->interval : TimeState::kFixedStep;
    }
    if (!target || !mayHear(*target, Reach::AnyState) || !target->type())
      continue;  // calls reach disabled ones too
    const MethodInfo* m = target->type()->findMethod(c.method);
    if (!m) {
      Debug::LogWarning("timed call: " + target->type()->name + " has no method \"" + c.method + "\"");
      continue;
    }
    m->call(target, Value{});
  }
}

// ---------------------------------------------------------------------------
// Routines
// ---------------------------------------------------------------------------

RoutineId Scheduler::start(Behaviour* owner, Routine routine) {
  // The scheduler owns the frame from here on and must destroy it itself.
  Routine::Handle frame = routine.release();
  if (!frame) return {};
  Entry e{nextRoutine_++, owner->handle(), frame};
  // The first steps run at once, up to the first wait.
  if (!step(e)) return {e.id};
  // Stored only after the first step, so during that step the routine is known through executing_
  // alone.
  routines_.push_back(e);
  return {e.id};
}

void Scheduler::kill(Entry& e) {
  if (!e.frame) return;
  if (e.id == executing_) {
    killExecuting_ = true;  // cannot free a frame from inside itself; step() frees it
    return;
  }
  e.frame.destroy();
  // The emptied entry stays in routines_, so callers can kill while looping over it;
  // resumeRoutines() erases it later.
  e.frame = {};
}

bool Scheduler::step(Entry& e) {
  auto& p = e.frame.promise();
  p.resumeAt = 0;
  p.afterFrame = -1;
  p.until = nullptr;
  // Steps nest when a routine starts another, so the outer one's state is saved here and put back
  // after the resume.
  uint64_t outer = executing_;
  Handle outerOwner = executingOwner_;
  bool outerKill = killExecuting_;
  executing_ = e.id;
  executingOwner_ = e.owner;
  killExecuting_ = false;
  e.frame.resume();
  if (!e.frame.done()) {
    // A wait counts from the clock at the moment of suspension: 0.5 seconds asked at time 2.0
    // gives 2.5.
    if (p.asked == Routine::promise_type::Asked::Seconds) p.resumeAt = clock_.time + p.askedSeconds;
    if (p.asked == Routine::promise_type::Asked::Frame) p.afterFrame = clock_.frameCount;
    p.asked = Routine::promise_type::Asked::Nothing;
  }
  bool killed = killExecuting_;
  executing_ = outer;
  executingOwner_ = outerOwner;
  killExecuting_ = outerKill;
  if (e.frame.done() || killed) {
    e.frame.destroy();
    e.frame = {};
    return false;
  }
  return true;
}

void Scheduler::stop(RoutineId id) {
  // Covers a routine still in its first step, which the loop below cannot find.
  if (id.value == executing_ && id.value) killExecuting_ = true;
  for (auto& e : routines_)
    if (e.id == id.value) kill(e);
}

void Scheduler::stopAll(const Component* owner) {
  Handle h = owner->handle();
  for (auto& e : routines_)
    if (e.owner == h) kill(e);
  if (executing_ && executingOwner_ == h) killExecuting_ = true;
}

int Scheduler::running(const Component* owner) const {
  Handle h = owner->handle();
  return static_cast<int>(std::count_if(routines_.begin(), routines_.end(),
                                        [&](const Entry& e) { return e.owner == h && e.frame; }));
}

void Scheduler::resumeRoutines(double now, int frame) {
  // Decide who is ready before resuming anyone: a resumed routine may start,
  // stop or finish others.
  std::vector<uint64_t> ready;
  for (auto& e : routines_) {
    if (!e.frame) continue;
    auto* owner = static_cast<Component*>(Object::Resolve(e.owner));
    if (!owner || !mayHear(*owner, Reach::AnyState)) continue;
    auto& p = e.frame.promise();
    // A condition outranks a frame wait, which outranks a time. A routine that waited in frame 7
    // is ready from frame 8; one that set no wait has resumeAt 0 and is ready on the next pass.
    bool go = p.until ? p.until() : p.afterFrame >= 0 ? frame > p.afterFrame : now + kEpsilon >= p.resumeAt;
    if (go) ready.push_back(e.id);
  }
  for (uint64_t id : ready) {
    auto it = std::find_if(routines_.begin(), routines_.end(), [id](const Entry& e) { return e.id == id; });
    // A routine resumed earlier in this pass may have stopped this one.
    if (it == routines_.end() || !it->frame) continue;
    auto* owner = static_cast<Component*>(Object::Resolve(it->owner));
    if (!owner || !mayHear(*owner, Reach::AnyState)) continue;
    Entry e = *it;  // step() may grow routines_
    bool alive = step(e);
    // Looked up again because the step may have reallocated the vector, leaving the old iterator
    // dangling.
    it = std::find_if(routines_.begin(), routines_.end(), [id](const Entry& x) { return x.id == id; });
    if (it != routines_.end()) it->frame = alive ? e.frame : Routine::Handle{};
  }
  std::erase_if(routines_, [](const Entry& e) {
    if (!e.frame) return true;
    if (!Object::Resolve(e.owner)) {
      e.frame.destroy();
      return true;
    }
    return false;
  });
}

void Scheduler::forget(const Component* c) {
  Handle h = c->handle();
  std::erase_if(calls_, [&](const Call& x) { return x.target == h; });
  for (auto& e : routines_)
    if (e.owner == h) kill(e);
  if (executing_ && executingOwner_ == h) killExecuting_ = true;
}

// Does what forget() does, but for every handle that no longer resolves.
void Scheduler::forgetDead() {
  auto dead = [](Handle h) { return Object::Resolve(h) == nullptr; };
  std::erase_if(calls_, [&](const Call& x) { return dead(x.target); });
  for (auto& e : routines_)
    if (dead(e.owner)) kill(e);
  if (executing_ && dead(executingOwner_)) killExecuting_ = true;
}

}  // namespace engine
