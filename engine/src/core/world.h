#pragma once
// World: owns every live GameObject, runs the lifecycle hooks in the classic
// order and keeps one list per per-frame hook so only types that define a hook
// are visited.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"

namespace engine {

class World {
 public:
  World() = default;
  ~World();

  /// Creates an object outside the world: no hook runs until activateBatch().
  GameObject* createStaged(std::string name);
  /// Puts staged objects into the world and runs Awake / OnEnable for the active ones, in order.
  void activateBatch(const std::vector<GameObject*>& batch);
  /// Frees staged objects without running any hook (a failed load).
  void discardStaged(const std::vector<GameObject*>& batch);
  /// Creates an object in the world right away (active, no parent).
  GameObject* createLive(std::string name);

  /// Called when a component joins a live object.
  void componentAdded(Component* c);
  /// Runs Awake and/or OnEnable for `c` if its state asks for it.
  void refreshComponent(Component* c);
  /// Recomputes active-in-hierarchy for `go`'s subtree and fires the hooks that follow.
  void refreshActive(GameObject* go);

  // ---- frame phases ----
  void runPendingStarts();
  void runFixedUpdate();
  void runUpdate();
  void runLateUpdate();
  void runOnGUI();
  void broadcastLevelWasLoaded(int index);
  void broadcastApplicationQuit();

  // ---- destruction ----
  /// Queues `obj` for destruction at the end of the frame.
  void destroyLater(Object* obj);
  /// Destroys everything queued (and what their destruction queues).
  void flushDestroys();
  /// Destroys every object not marked to survive loads, now.
  void destroyAllExceptSurvivors();
  /// Destroys every object now (engine shutdown).
  void destroyEverything();

  // ---- queries ----
  /// Every live object in creation order (staged ones excluded).
  const std::vector<GameObject*>& objects() const { return order_; }
  GameObject* find(std::string_view nameOrPath) const;
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;

  /// Called for each component just before it is freed (schedulers drop its calls and routines).
  std::function<void(Component*)> onComponentFreed;
  /// Called once before a destroy pass frees the objects it destroyed, whose handles already read
  /// as null (onComponentFreed is not called for them: one sweep instead of one per component).
  std::function<void()> onDestroyedFreed;

 private:
  void callAwakeEnable(Component* c);
  void callDisable(Component* c);
  void destroyNow(GameObject* go);
  void destroyComponentNow(Component* c);
  void collectSubtree(GameObject* go, std::vector<GameObject*>& out);
  void compactLists();
  void freeBuried();

  std::vector<std::unique_ptr<GameObject>> owned_;
  std::vector<GameObject*> order_;
  std::vector<Component*> fixedUpdate_, update_, lateUpdate_, onGUI_, pendingStart_;
  std::vector<Handle> destroyQueue_;
  bool listsDirty_ = false;
  size_t buried_ = 0;  // destroyed objects still in order_ / owned_ until freeBuried()
};

}  // namespace engine
