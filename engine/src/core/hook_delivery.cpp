// Hook delivery. Targets are filtered by what their type defines when they are
// taken (a type never changes), and by the one rule when their turn comes (state
// does change, often because of an earlier receiver of the same delivery).

#include "core/hook_delivery.h"

namespace engine {

void HookTargets::addDefining(const GameObject& go, Hook hook) {
  for (auto& c : go.components())
    if (definesHook(*c, hook)) handles_.push_back(c->handle());
}

void HookTargets::addReceivers(const GameObject& go, std::string_view method) {
  for (auto& c : go.components())
    if (c->type() && c->type()->findMethod(method)) handles_.push_back(c->handle());
}

}  // namespace engine
