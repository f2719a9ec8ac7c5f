#pragma once
// Delayed routines as C++20 coroutines. A member function returning Routine
// runs in steps separated by waits:
//
//   Routine fallingCube::fall() {
//     co_await WaitForSeconds(delaytoFall);   // scaled game time
//     ...
//     co_await NextFrame();                    // one frame
//     co_await WaitUntil(*req, &HttpRequest::isDone);  // req: a local shared_ptr
//   }
//   StartCoroutine(fall());
//
// Starting a routine runs it at once up to its first wait. The engine owns the
// coroutine frame; it is destroyed when the routine ends, is stopped, or its
// component dies — so a routine never resumes on a dead component. Parameters
// of a routine should be taken by value: the caller's frame is gone when it resumes.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/object.h"

namespace engine {

class Behaviour;

/// Wait for `seconds` of scaled game time (≤ 0: resume on the next frame).
struct WaitForSeconds {
  float seconds;  ///< seconds of game time
  explicit WaitForSeconds(float s) : seconds(s) {}
};
/// Wait for one frame.
struct NextFrame {};
/// Wait until `(object.*isDone)()` is true (tested once per frame, on the main thread). The object must
/// outlive the wait: keep it in a local of the routine.
///
/// No lambda form on purpose: GCC 12 never destroys a temporary lambda in a co_await expression, so its
/// captures would leak or be freed twice. This awaitable holds only two pointers.
template <class T>
struct WaitUntil {
  const T* object;            ///< what is polled
  bool (T::*isDone)() const;  ///< the test
  WaitUntil(const T& o, bool (T::*test)() const) : object(&o), isDone(test) {}
};

/// The return type of a delayed routine.
class Routine {
 public:
  struct promise_type {
    double resumeAt = 0;          // game time to resume at (seconds)
    int afterFrame = -1;          // resume in a frame later than this one (-1: no frame wait)
    std::function<bool()> until;  // resume when true
    /// The wait the last co_await asked for; the scheduler turns it into resumeAt / afterFrame with its
    /// clock once the routine has suspended (the clock does not move while a routine runs).
    enum class Asked : uint8_t { Nothing, Seconds, Frame } asked = Asked::Nothing;
    float askedSeconds = 0;  ///< wait asked for (s of game time; Asked::Seconds)
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }  // no exceptions across the frame loop

    struct Suspend {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Suspend await_transform(WaitForSeconds w) {
      asked = w.seconds <= 0 ? Asked::Frame : Asked::Seconds;
      askedSeconds = w.seconds;
      return {};
    }
    Suspend await_transform(NextFrame) {
      asked = Asked::Frame;
      return {};
    }
    template <class T>
    Suspend await_transform(WaitUntil<T> w) {
      until = [w] { return (w.object->*w.isDone)(); };  // built here, not in the coroutine's expression
      return {};
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Routine() {
    if (h_) h_.destroy();
  }
  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

/// Identifies one started routine (for StopCoroutine).
struct RoutineId {
  uint64_t value = 0;  ///< 0 = none
};

/// Starts `routine` on `owner`: runs it now up to its first wait. Dropped with the owner.
RoutineId StartCoroutine(Behaviour* owner, Routine routine);
/// Stops one routine of `owner` (no effect if it already ended).
void StopCoroutine(RoutineId id);
/// Stops every routine of `owner`.
void StopAllCoroutines(Behaviour* owner);
/// Number of routines of `owner` still running.
int RunningCoroutines(const Behaviour* owner);

}  // namespace engine
