// The current context is the one pointer the object model keeps: everything else
// a run holds lives in the context itself.

#include "core/context.h"

#include <atomic>
#include <cassert>

namespace engine {
namespace {
Context* g_context = nullptr;
}

Context::Context() = default;
Context::~Context() = default;

size_t Context::newSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

Context& context() {
  assert(g_context && "no engine is running");
  return *g_context;
}
Context* currentContext() { return g_context; }
void setCurrentContext(Context* c) { g_context = c; }

}  // namespace engine
