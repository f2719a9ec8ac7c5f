#pragma once
// The object model's context: the type registry, the object world, the clocks,
// the scheduler, the screen size and the shared random source — and one slot per
// module for the state that module keeps (live lists, its current device, its
// tables). The runtime's Engine owns one and makes it current; every facade
// reads the current one, so two engines, together or one after another, share
// nothing. Core knows no module: a module names its own state type and gets its
// slot on first use.

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "core/scheduler.h"
#include "core/world.h"
#include "engine/reflection.h"

namespace engine {

/// The clocks (see engine/time.h for what each means).
struct TimeState {
  double time = 0;           // scaled game time (s)
  double unscaledTime = 0;   // s
  double deltaTime = 0;      // scaled, this frame
  double unscaledDelta = 0;
  double accumulator = 0;    // scaled time not yet stepped by physics
  double maximumDeltaTime = kDefaultMaximumDeltaTime;  // longest unscaled frame the game lives through (s)
  float timeScale = 1;
  float heldScale = 1;       // what the game asked for while a hold keeps timeScale at 0
  int holds = 0;             // modal overlays holding game time
  int frameCount = 0;
  int64_t fixedSteps = 0;
  static constexpr double kFixedStep = 0.02;
  static constexpr double kDefaultMaximumDeltaTime = 1.0 / 3.0;
  // A frame caps at one physics step at least (so physics always moves) and at most 1 s.
  static constexpr double kMinMaximumDeltaTime = kFixedStep, kMaxMaximumDeltaTime = 1.0;
  /// Whether `v` (s) may be the maximum delta time; settings and callers hand in floats, and 0.02f lies
  /// just below 0.02.
  static bool maximumDeltaInRange(double v) {
    return v >= kMinMaximumDeltaTime - 1e-6 && v <= kMaxMaximumDeltaTime + 1e-6;
  }
  /// Most physics steps one frame may run: the longest allowed delta at time scale 1 and the remainder
  /// carried in (so never more than 51).
  static int maxStepsPerFrame(double maximumDelta) {
    const double capped = maximumDeltaInRange(maximumDelta) ? maximumDelta : kMaxMaximumDeltaTime;
    return static_cast<int>(std::ceil(capped / kFixedStep)) + 1;
  }
};

/// An object whose destruction waits for a moment of game time.
struct DelayedDestroy {
  Handle target;
  double due;  ///< scaled game time (s)
};

/// Base of a module's state kept in the context.
class ModuleState {
 public:
  virtual ~ModuleState() = default;
};

class Context {
 public:
  Context();
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  /// The state module type T keeps in this context, made on first use.
  template <class T>
  T& module() {
    static_assert(std::is_base_of_v<ModuleState, T>);
    const size_t i = slotOf<T>();
    if (i >= modules_.size()) modules_.resize(i + 1);
    if (!modules_[i]) modules_[i] = std::make_unique<T>();
    return static_cast<T&>(*modules_[i]);
  }

 private:
  static size_t newSlot();
  template <class T>
  static size_t slotOf() {
    static const size_t slot = newSlot();  // a type's number, the same in every context
    return slot;
  }
  // Declared first, freed last: components leaving the world still reach their module's state.
  std::vector<std::unique_ptr<ModuleState>> modules_;

 public:
  TypeRegistry types;
  TimeState time;
  int screenWidth = 1280;   ///< pixels
  int screenHeight = 720;   ///< pixels
  std::mt19937_64 random{20261223};  ///< the shared random source (Random)
  int nextInstanceId = 1;  ///< objects count from 1 in every run, so a run's ids never depend on an earlier one
  std::vector<DelayedDestroy> delayedDestroys;  ///< Destroy(obj, delay) not yet due
  Scheduler scheduler;
  World world;  // last: freed first, while everything above is still there
};

/// The current context (asserts there is one).
Context& context();
/// The current context, or null when no engine runs.
Context* currentContext();
/// Makes `c` current (null: none); the runtime calls it as an engine starts and ends.
void setCurrentContext(Context* c);

}  // namespace engine
