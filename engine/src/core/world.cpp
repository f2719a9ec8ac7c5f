// World: object ownership, lifecycle order, hook lists and deferred destruction.
//
// Sections: creation and activation · lifecycle state changes · frame phases ·
// destruction · queries

#include "core/world.h"

#include <algorithm>
#include <cassert>
#include <unordered_set>

#include "core/hook_delivery.h"
#include "engine/debug.h"
#include "engine/reflection.h"
#include "engine/transform.h"

namespace engine {
// Shutdown runs OnDisable and OnDestroy hooks and calls onDestroyedFreed, so whatever those use
// must still be alive here.
World::~World() { destroyEverything(); }

// ---------------------------------------------------------------------------
// Creation and activation
// ---------------------------------------------------------------------------

GameObject* World::createStaged(std::string name) {
  auto* go = new GameObject();
  go->name = std::move(name);
  auto t = std::unique_ptr<Transform>(new Transform());
  go->transform_ = t.get();
  // transform_ was taken from the unique_ptr above because this move leaves it empty.
  go->addComponent(std::move(t), TypeRegistry::global().of<Transform>());
  // The world owns the object from here on, but it is not in order_, so find() and the broadcasts
  // do not see it yet.
  owned_.emplace_back(go);
  return go;
}

void World::activateBatch(const std::vector<GameObject*>& batch) {
  for (GameObject* go : batch) {
    go->inWorld_ = true;
    order_.push_back(go);
    for (auto& c : go->components_) componentAdded(c.get());
  }
  // Reads the parent's flag as it stands, so a parent in the same batch must come before its
  // children, or they would take its old value.
  for (GameObject* go : batch) {
    Transform* p = go->transform_->parent();
    go->activeInHierarchy_ = go->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
  }
  // Awake and OnEnable only after every object of the batch exists, object by object.
  for (GameObject* go : batch)
    for (size_t i = 0; i < go->components_.size(); ++i) refreshComponent(go->components_[i].get());
}

// For objects that were not activated: they are removed from owned_ but not from order_ or the
// hook lists, which would keep dangling pointers to live ones.
void World::discardStaged(const std::vector<GameObject*>& batch) {
  std::unordered_set<GameObject*> dead(batch.begin(), batch.end());
  for (GameObject* go : batch) go->transform_->children_.clear();
  std::erase_if(owned_, [&](const std::unique_ptr<GameObject>& p) { return dead.count(p.get()) > 0; });
}

GameObject* World::createLive(std::string name) {
  GameObject* go = createStaged(std::move(name));
  activateBatch({go});
  return go;
}

// Lists a component by the hooks it defines, whatever its enabled or active state, so switching it
// on and off leaves the lists alone.
void World::componentAdded(Component* c) {
  if (definesHook(*c, HookFixedUpdate)) fixedUpdate_.push_back(c);
  if (definesHook(*c, HookUpdate)) update_.push_back(c);
  if (definesHook(*c, HookLateUpdate)) lateUpdate_.push_back(c);
  if (definesHook(*c, HookOnGUI)) onGUI_.push_back(c);
}

// ---------------------------------------------------------------------------
// Lifecycle state changes
// ---------------------------------------------------------------------------

void World::callAwakeEnable(Component* c) {
  if (!c->awoken_) {
    // Set before the hook, so a refresh triggered from inside Awake does not run Awake again.
    c->awoken_ = true;
    // Queued even when disabled; the component waits in the list until runPendingStarts() finds it
    // active and enabled.
    pendingStart_.push_back(c);
    if (definesHook(*c, HookAwake)) c->Awake();
    if (c->destroyRequested()) return;
  }
  // enabledCalled_ pairs the hooks: OnEnable does not repeat until callDisable() has cleared the
  // flag, and OnDisable does not run without an earlier enable.
  if (c->enabled_ && !c->enabledCalled_ && c->gameObject_->activeInHierarchy_) {
    c->enabledCalled_ = true;
    if (definesHook(*c, HookOnEnable)) c->OnEnable();
  }
}

void World::callDisable(Component* c) {
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  if (definesHook(*c, HookOnDisable)) c->OnDisable();
}

void World::refreshComponent(Component* c) {
  GameObject* go = c->gameObject_;
  if (!go->inWorld_ || c->destroyed_) return;
  if (go->activeInHierarchy_) {
    // Awake runs when the object is first active, whether or not the component is enabled.
    callAwakeEnable(c);
  } else {
    callDisable(c);
  }
  // Covers a disabled component on an active object, which the branch above wakes but does not
  // disable. If OnDisable has already run, callDisable() returns at once.
  if (c->awoken_ && !c->enabled_) callDisable(c);
}

void World::refreshActive(GameObject* go) {
  std::vector<GameObject*> subtree;
  collectSubtree(go, subtree);
  // The subtree lists parents before children, so each step reads a parent flag that is already up
  // to date. Switching off a root gives a child with activeSelf_ true an activeInHierarchy_ of
  // false in the same pass.
  for (GameObject* g : subtree) {
    Transform* p = g->transform_->parent();
    g->activeInHierarchy_ = g->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
  }
  // Staged objects get their flags but no hooks; those wait for activateBatch().
  if (!go->inWorld_) return;
  // Components are visited by index because a hook may add one, and growth of components_ would
  // invalidate an iterator.
  for (GameObject* g : subtree)
    for (size_t i = 0; i < g->components_.size(); ++i) refreshComponent(g->components_[i].get());
}

void World::collectSubtree(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (Transform* t : go->transform_->children()) collectSubtree(t->gameObject(), out);
}

// ---------------------------------------------------------------------------
// Frame phases
// ---------------------------------------------------------------------------

void World::runPendingStarts() {
  // Start may create objects that join the list: visit by index.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    // A null slot belongs to a component destroyed while it waited. An inactive or disabled one is
    // skipped but stays in the list, so its Start comes in a later pass.
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    pendingStart_[i] = nullptr;
    if (definesHook(*c, HookStart)) c->Start();
  }
  // Slots are removed after the loop, so the indices above stay valid while Start hooks run.
  std::erase_if(pendingStart_, [](Component* c) { return c == nullptr || c->started_; });
}

// Components added during a pass wait for the next frame (after their Start).
void World::runFixedUpdate() {
  // runUpdate() does this as well, so a new component gets Start in whichever of the two passes
  // comes first.
  runPendingStarts();
  deliverPass(fixedUpdate_, [](Component* c) {
    if (c->started_) c->FixedUpdate();
  });
}
void World::runUpdate() {
  runPendingStarts();
  deliverPass(update_, [](Component* c) {
    if (c->started_) c->Update();
  });
}
void World::runLateUpdate() {
  // Pending starts are not run here, so a component created during Update is held back by the
  // started_ test until a later pass has started it.
  deliverPass(lateUpdate_, [](Component* c) {
    if (c->started_) c->LateUpdate();
  });
}
void World::runOnGUI() {
  deliverPass(onGUI_, [](Component* c) {
    if (c->started_) c->OnGUI();
  });
}

void World::broadcastLevelWasLoaded(int index) {
  // Targets are collected before delivery, so a hook that creates objects does not grow order_
  // while it is being walked.
  HookTargets targets;
  for (GameObject* go : order_) targets.addDefining(*go, HookOnLevelWasLoaded);
  targets.deliver(Reach::ActiveAndEnabled, [index](Component* c) { c->OnLevelWasLoaded(index); });
}

void World::broadcastApplicationQuit() {
  HookTargets targets;
  for (GameObject* go : order_) targets.addDefining(*go, HookOnApplicationQuit);
  targets.deliver(Reach::ActiveAndEnabled, [](Component* c) { c->OnApplicationQuit(); });
}

// ---------------------------------------------------------------------------
// Destruction
// ---------------------------------------------------------------------------

void World::destroyLater(Object* obj) {
  if (!obj || obj->destroyRequested_) return;
  assert(!dynamic_cast<Transform*>(obj) && "destroy the GameObject, not its Transform");
  obj->destroyRequested_ = true;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    // Children go with their parent; mark them so lookups skip them now.
    std::vector<GameObject*> subtree;
    collectSubtree(go, subtree);
    for (GameObject* g : subtree) g->destroyRequested_ = true;
  }
  // A handle is queued, not a pointer, because an earlier entry may destroy this object first. If
  // an object is queued and then one of its components, the component's handle reads as null by
  // its turn and flushDestroys() skips it.
  destroyQueue_.push_back(obj->handle());
}

void World::flushDestroys() {
  // OnDestroy may destroy more: loop until the queue stays empty.
  while (!destroyQueue_.empty()) {
    std::vector<Handle> queue;
    // Requests made by hooks go into the emptied destroyQueue_, not into the vector being walked;
    // the outer loop picks them up next.
    queue.swap(destroyQueue_);
    for (Handle h : queue) {
      Object* obj = Object::Resolve(h);
      if (!obj) continue;
      if (auto* go = dynamic_cast<GameObject*>(obj))
        destroyNow(go);
      else
        destroyComponentNow(static_cast<Component*>(obj));
    }
  }
  compactLists();
}

void World::destroyComponentNow(Component* c) {
  GameObject* go = c->gameObject_;
  // A component of a staged object is freed without hooks.
  if (go->inWorld_ && !c->destroyed_) {
    callDisable(c);
    // Marked before OnDestroy, so refreshComponent() ignores the component if the hook changes its
    // state.
    c->destroyed_ = true;
    if (c->awoken_ && definesHook(*c, HookOnDestroy)) c->OnDestroy();
  }
  if (onComponentFreed) onComponentFreed(c);
  auto erase = [c](std::vector<Component*>& l) {
    // Slots are nulled rather than erased, which keeps the size and positions of a list that a
    // pass may be walking. compactLists() removes the nulls later.
    std::replace(l.begin(), l.end(), c, static_cast<Component*>(nullptr));
  };
  erase(fixedUpdate_), erase(update_), erase(lateUpdate_), erase(onGUI_), erase(pendingStart_);
  listsDirty_ = true;
  // Frees the component, so it has to stay the last use of c.
  std::erase_if(go->components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void World::destroyNow(GameObject* root) {
  std::vector<GameObject*> subtree;
  collectSubtree(root, subtree);
  // Disable, then destroy, every component of the subtree before freeing anything.
  for (GameObject* go : subtree) {
    go->destroyRequested_ = true;
    if (!go->inWorld_) continue;
    for (auto& c : go->components_) callDisable(c.get());
  }
  for (GameObject* go : subtree) {
    if (!go->inWorld_) continue;
    for (auto& c : go->components_) {
      if (c->destroyed_) continue;
      c->destroyed_ = true;
      // OnDestroy is for components that had their Awake; one on an object that was never active
      // goes without it.
      if (c->awoken_ && definesHook(*c, HookOnDestroy)) c->OnDestroy();
    }
  }
  // Freeing waits for the end of the destroy pass, when every list is swept once: sweeping
  // them per root made unloading N roots cost N × (every object). Handles die now, so the
  // dead read as null to everything that runs before then.
  for (GameObject* go : subtree) {
    for (auto& c : go->components_) c->retireHandle();
    go->retireHandle();
    go->inWorld_ = false;
    go->activeInHierarchy_ = false;  // a pass still walking a list skips it
    go->buried_ = true;
  }
  buried_ += subtree.size();
  listsDirty_ = true;
  // Only the root has a parent outside the subtree, so this is the one link to cut in a surviving
  // object.
  if (Transform* p = root->transform_->parent()) std::erase(p->children_, root->transform_);
  for (GameObject* go : subtree) go->transform_->children_.clear();
}

void World::freeBuried() {
  if (buried_ == 0) return;
  buried_ = 0;
  // The test reads buried_ from the objects, so order_ must be swept before they are freed.
  std::erase_if(order_, [](GameObject* g) { return g->buried_; });
  std::vector<std::unique_ptr<GameObject>> dead;
  std::erase_if(owned_, [&](std::unique_ptr<GameObject>& p) {
    if (!p->buried_) return false;
    // Dead objects move to a separate vector, so owned_ is already consistent when their
    // destructors run.
    dead.push_back(std::move(p));
    return true;
  });
  if (onDestroyedFreed) onDestroyedFreed();
  // Ownership is flat, so the order of freeing is free: no object reaches into another as it dies.
  dead.clear();
}

void World::compactLists() {
  if (listsDirty_) {
    listsDirty_ = false;
    // Buried components are still allocated here: freeBuried() runs after this sweep.
    auto sweep = [](std::vector<Component*>& l) {
      // Follows gameObject_ to find buried owners, which covers the components destroyNow() left
      // in the lists without nulling their slots.
      std::erase_if(l, [](Component* c) { return !c || c->gameObject_->buried_; });
    };
    sweep(fixedUpdate_), sweep(update_), sweep(lateUpdate_), sweep(onGUI_), sweep(pendingStart_);
  }
  freeBuried();
}

void World::destroyAllExceptSurvivors() {
  std::vector<GameObject*> roots;
  // Only a root's survivor mark counts; a marked child of an unmarked root is destroyed with it.
  for (GameObject* go : order_)
    if (!go->transform_->parent() && !go->dontDestroyOnLoad_) roots.push_back(go);
  std::vector<Handle> handles;
  handles.reserve(roots.size());
  // Hooks run by destroyNow() may create objects and so change order_; the roots are therefore
  // fixed beforehand and resolved again one by one.
  for (GameObject* go : roots) handles.push_back(go->handle());
  for (Handle h : handles)
    if (auto* go = static_cast<GameObject*>(Object::Resolve(h))) destroyNow(go);
  flushDestroys();
}

void World::destroyEverything() {
  // Queued requests can be dropped because the objects they concern are destroyed below anyway.
  destroyQueue_.clear();
  std::vector<Handle> roots;
  for (GameObject* go : order_)
    if (!go->transform_->parent()) roots.push_back(go->handle());
  for (Handle h : roots)
    if (auto* go = static_cast<GameObject*>(Object::Resolve(h))) destroyNow(go);
  flushDestroys();
  // Frees what is left without hooks, such as staged objects, which were not in order_ and so were
  // missed above.
  owned_.clear();
  order_.clear();
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

GameObject* World::find(std::string_view path) const {
  if (path.empty()) return nullptr;
  bool rooted = path.front() == '/';
  if (rooted) path.remove_prefix(1);
  size_t slash = path.find('/');
  // For "/A/B/C" rooted is true, first is "A" and "B/C" goes to Transform::Find. Without the
  // leading slash, "A" may match at any depth.
  std::string_view first = path.substr(0, slash);
  for (GameObject* go : order_) {
    if (!go->activeInHierarchy_ || go->destroyRequested_ || go->name != first) continue;
    if (rooted && go->transform_->parent()) continue;
    if (slash == std::string_view::npos) return go;
    Transform* t = go->transform_->Find(path.substr(slash + 1));
    // If the rest of the path is missing or inactive, the search goes on with the next object of
    // the same first name.
    if (t && t->gameObject()->activeInHierarchy_) return t->gameObject();
  }
  return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
  // With several matches, the one that entered the world first wins.
  for (GameObject* go : order_)
    if (go->activeInHierarchy_ && !go->destroyRequested_ && go->tag == tag) return go;
  return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* go : order_)
    if (go->activeInHierarchy_ && !go->destroyRequested_ && go->tag == tag) out.push_back(go);
  return out;
}

}  // namespace engine
