#pragma once
// An object-model context without an engine, for tests of one core facade
// (Random, Time) or one module's state: made current for the scope.

#include "core/context.h"

namespace enginetest {

class ScopedContext {
 public:
  ScopedContext() : previous_(engine::currentContext()) { engine::setCurrentContext(&context_); }
  ~ScopedContext() { engine::setCurrentContext(previous_); }
  ScopedContext(const ScopedContext&) = delete;
  ScopedContext& operator=(const ScopedContext&) = delete;
  engine::Context& context() { return context_; }

 private:
  engine::Context* previous_;
  engine::Context context_;
};

}  // namespace enginetest
