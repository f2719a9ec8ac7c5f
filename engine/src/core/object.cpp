/*
 * Gives every Object a handle made of a slot index and a generation, which can be tested after the
 * object is gone. The constructor reuses a freed slot or appends one, and retireHandle() empties
 * it for the next object. Resolve() returns a pointer only while the generations match.
 */
#include "engine/object.h"

#include <cassert>
#include <vector>

#include "core/context.h"

namespace engine {
namespace {
struct Slot {
  Object* obj = nullptr;
  uint32_t gen = 1;
};
// Slot 0 stays empty so a zero handle is always null.
std::vector<Slot>& slots() {
  static std::vector<Slot> s(1);
  return s;
}
std::vector<uint32_t>& freeSlots() {
  static std::vector<uint32_t> f;
  return f;
}
int g_nextLooseId = 1;  // objects made while no engine runs (tests of one component)

int nextInstanceId() {
  Context* c = currentContext();
  return c ? c->nextInstanceId++ : g_nextLooseId++;
}
}  // namespace

Object::Object() : instanceId_(nextInstanceId()) {
  auto& s = slots();
  uint32_t index;
  if (!freeSlots().empty()) {
    index = freeSlots().back();
    freeSlots().pop_back();
  } else {
    index = static_cast<uint32_t>(s.size());
    s.push_back({});
  }
  s[index].obj = this;
  handle_ = {index, s[index].gen};
}

Object::~Object() { retireHandle(); }

void Object::retireHandle() {
  // Lets the handle be retired ahead of the destructor, which calls this again.
  if (handleRetired_) return;
  handleRetired_ = true;
  auto& s = slots();
  assert(s[handle_.slot].obj == this);
  s[handle_.slot].obj = nullptr;
  // If {5, 1} is retired, slot 5's next object gets {5, 2}, so the old handle cannot reach it.
  ++s[handle_.slot].gen;
  freeSlots().push_back(handle_.slot);
}

Object* Object::Resolve(Handle h) {
  if (h.slot == 0) return nullptr;
  auto& s = slots();
  if (h.slot >= s.size() || s[h.slot].gen != h.gen) return nullptr;
  return s[h.slot].obj;
}

}  // namespace engine
