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
#include "core/time_state.h"
#include "core/world.h"
#include "engine/reflection.h"

namespace engine {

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
  int screenWidth = 1280;            ///< pixels
  int screenHeight = 720;            ///< pixels
  std::mt19937_64 random{20261223};  ///< the shared random source (Random)
  int nextInstanceId =
      1;  ///< objects count from 1 in every run, so a run's ids never depend on an earlier one
  std::vector<DelayedDestroy> delayedDestroys;  ///< Destroy(obj, delay) not yet due
  Scheduler scheduler{time};
  World world;  // last: freed first, while everything above is still there
};

/// The current context (asserts there is one).
Context& context();
/// The current context, or null when no engine runs.
Context* currentContext();
/// Makes `c` current (null: none); the runtime calls it as an engine starts and ends.
void setCurrentContext(Context* c);

}  // namespace engine
