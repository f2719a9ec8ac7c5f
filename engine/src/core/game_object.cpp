// GameObject, Component and Behaviour members, and the object-level free functions.

#include "engine/game_object.h"

#include <cassert>

#include "core/context.h"
#include "engine/debug.h"
#include "engine/reflection.h"

namespace engine {

// ---------------------------------------------------------------------------
// Component / Behaviour
// ---------------------------------------------------------------------------

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }
bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

// Returns early when nothing changes, so the world is told only of real switches. The flag is
// stored first, so isActiveAndEnabled() already gives the new answer while refreshComponent runs.
void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  context().world.refreshComponent(this);
}

void Behaviour::Invoke(std::string_view method, float delaySeconds) {
  auto& s = context();
  // The scheduler gets an absolute time: at time 10 a delay of 2.5 is passed as 12.5. Interval 0
  // with false marks a single call.
  s.scheduler.invoke(this, method, s.time.time + delaySeconds, 0, false);
}
void Behaviour::InvokeRepeating(std::string_view method, float delaySeconds, float intervalSeconds) {
  auto& s = context();
  s.scheduler.invoke(this, method, s.time.time + delaySeconds, intervalSeconds, true);
}
void Behaviour::CancelInvoke() { context().scheduler.cancel(this, {}); }
void Behaviour::CancelInvoke(std::string_view method) {
  // An empty name is dropped here because the overload without arguments passes an empty name
  // itself, to cancel everything for this component.
  if (!method.empty()) context().scheduler.cancel(this, method);
}
bool Behaviour::IsInvoking(std::string_view method) const {
  return !method.empty() && context().scheduler.isInvoking(this, method);
}
bool Behaviour::IsInvoking() const { return context().scheduler.isInvoking(this, {}); }

// Looks the routine up by its registered name and starts it through reflection. The result is an
// empty id on success as well as on failure; a caller that needs an id for StopCoroutine uses the
// free StartCoroutine.
RoutineId Behaviour::StartCoroutine(std::string_view method) {
  const MethodInfo* m = type() ? type()->findMethod(method) : nullptr;
  if (!m || !m->isRoutine) {
    Debug::LogWarning("StartCoroutine: " + (type() ? type()->name : std::string("component")) +
                      " has no routine \"" + std::string(method) + "\"");
    return {};
  }
  m->call(this, Value{});
  return {};
}

void Behaviour::SendMessage(std::string_view method) { gameObject()->SendMessage(method); }

RoutineId StartCoroutine(Behaviour* owner, Routine routine) {
  assert(owner);
  return context().scheduler.start(owner, std::move(routine));
}
void StopCoroutine(RoutineId id) { context().scheduler.stop(id); }
void StopAllCoroutines(Behaviour* owner) { context().scheduler.stopAll(owner); }
int RunningCoroutines(const Behaviour* owner) { return context().scheduler.running(owner); }

// ---------------------------------------------------------------------------
// GameObject
// ---------------------------------------------------------------------------

GameObject::~GameObject() {
  // Components go first (the Transform last) so none outlives its object.
  while (components_.size() > 1) components_.pop_back();
  components_.clear();
}

// Changes only this object's own flag; whether it is active in the hierarchy is a separate
// question, which refreshActive deals with after the flag is stored.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  context().world.refreshActive(this);
}

// The root's flag decides for the whole tree, matching DontDestroyOnLoad, which sets it on the
// root even when given a child.
bool GameObject::survivesLoads() const { return transform_->root()->gameObject()->dontDestroyOnLoad_; }

// Takes ownership and returns a plain pointer that stays owned by components_. The owner and type
// are set before the world hears of the component, since transform(), name() and type lookups
// depend on them.
Component* GameObject::addComponent(std::unique_ptr<Component> c, const TypeInfo* type) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  // With no type given and no engine running, the type stays null, so code that reads type() must
  // allow for that.
  if (!type && currentContext()) type = context().types.of(typeid(*raw));
  raw->type_ = type;
  components_.push_back(std::move(c));
  // An object not yet in the world only stores the component; the world is not notified from here.
  if (inWorld_) {
    auto& w = context().world;
    w.componentAdded(raw);
    w.refreshComponent(raw);
  }
  return raw;
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* t = context().types.find(typeName);
  if (!t || !t->create) {
    Debug::LogWarning("AddComponent: unknown component type \"" + std::string(typeName) + "\"");
    return nullptr;
  }
  return addComponent(t->create(), t);
}

// Walks each component's type and then its bases, so asking for a base type finds a derived
// component. The first match in component order wins; components without a type or with
// destruction requested are passed over.
Component* GameObject::GetComponent(std::string_view typeName) const {
  for (auto& c : components_)
    if (c->type() && !c->destroyRequested()) {
      for (const TypeInfo* t = c->type(); t; t = t->base)
        if (t->name == typeName) return c.get();
    }
  return nullptr;
}

void GameObject::SendMessage(std::string_view method, const Value& arg) const {
  // Snapshot: a receiver may add or remove components.
  std::vector<Handle> targets;
  for (auto& c : components_) targets.push_back(c->handle());
  for (Handle h : targets) {
    // Resolved at its own turn: a component freed by an earlier receiver gives null and is
    // skipped.
    auto* c = static_cast<Component*>(Object::Resolve(h));
    if (!c || !c->type()) continue;
    // A component without the method is passed over silently; the warning is only for a method
    // that refuses the argument.
    if (const MethodInfo* m = c->type()->findMethod(method)) {
      if (!m->call(c, arg))
        Debug::LogWarning("SendMessage: " + c->type()->name + "." + std::string(method) +
                          " does not take that argument");
    }
  }
}

void GameObject::SendMessage(std::string_view method) const { SendMessage(method, Value{}); }

GameObject* GameObject::Create(std::string name) { return context().world.createLive(std::move(name)); }
GameObject* GameObject::Find(std::string_view name) { return context().world.find(name); }
GameObject* GameObject::FindWithTag(std::string_view tag) { return context().world.findWithTag(tag); }
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  return context().world.findAllWithTag(tag);
}

// ---------------------------------------------------------------------------
// Free functions
// ---------------------------------------------------------------------------

void Destroy(Object* obj, float delaySeconds) {
  if (!obj) return;
  auto& s = context();
  if (delaySeconds > 0) {
    // Keeps a handle, not the pointer, because the object may be freed before its time comes. A
    // zero or negative delay skips this list.
    s.delayedDestroys.push_back({obj->handle(), s.time.time + delaySeconds});
    return;
  }
  s.world.destroyLater(obj);
}

void DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  obj->transform()->root()->gameObject()->dontDestroyOnLoad_ = true;
}

}  // namespace engine
