#pragma once
// Component: a piece of behaviour or data on a GameObject. The engine calls its
// lifecycle hooks; only the hooks a type overrides are ever called (the type
// registry records which ones a type defines), so an empty hook costs nothing.

#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeInfo;

/// Lifecycle hooks a component type may define (bit set kept per type).
enum Hook : uint32_t {
  HookAwake = 1u << 0,
  HookOnEnable = 1u << 1,
  HookStart = 1u << 2,
  HookUpdate = 1u << 3,
  HookFixedUpdate = 1u << 4,
  HookLateUpdate = 1u << 5,
  HookOnGUI = 1u << 6,
  HookOnDisable = 1u << 7,
  HookOnDestroy = 1u << 8,
  HookOnLevelWasLoaded = 1u << 9,
  HookOnApplicationQuit = 1u << 10,
  HookOnMouseDown = 1u << 11,
  HookOnMouseUp = 1u << 12,
  HookOnCollisionEnter = 1u << 13,
  HookOnCollisionExit = 1u << 14,
  HookOnTriggerEnter = 1u << 15,
  HookOnTriggerExit = 1u << 16,
};

/// Base of every component. Game components derive from Behaviour.
class Component : public Object {
 public:
  /// The object this component is attached to (never null while alive).
  GameObject* gameObject() const { return gameObject_; }
  /// The transform of that object.
  Transform* transform() const;
  /// The registered type of this component (null only for unregistered test types).
  const TypeInfo* type() const { return type_; }
  /// Name of the object (shorthand).
  const std::string& name() const;
  /// Tag of the object (shorthand).
  const std::string& tag() const;
  /// True when the object's tag equals `t`.
  bool CompareTag(std::string_view t) const;

  /// Whether the component takes part in updates (Behaviours and colliders toggle it).
  bool enabled() const { return enabled_; }
  /// Turns the component on or off; fires OnEnable / OnDisable when its object is active.
  void setEnabled(bool on);
  /// True when enabled and its object is active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// First component of type T on the same object, or nullptr.
  template <class T>
  T* GetComponent() const;

  /// Checks fields a scene file set; a non-empty text (naming the field) makes the load fail.
  virtual std::string validate() const { return {}; }

  // ---- hooks (override the ones a type needs; the engine calls only those) ----
  virtual void Awake() {}                               ///< once, when first active
  virtual void OnEnable() {}                            ///< each time it becomes active and enabled
  virtual void Start() {}                               ///< once, before its first Update
  virtual void Update() {}                              ///< every frame
  virtual void FixedUpdate() {}                         ///< every physics step, before the step
  virtual void LateUpdate() {}                          ///< every frame, after tweens
  virtual void OnGUI() {}                               ///< every frame, immediate-mode GUI
  virtual void OnDisable() {}                           ///< each time it stops being active and enabled
  virtual void OnDestroy() {}                           ///< once, before it is freed
  virtual void OnLevelWasLoaded(int /*sceneIndex*/) {}  ///< after every scene load
  virtual void OnApplicationQuit() {}                   ///< when the game quits
  virtual void OnMouseDown() {}                         ///< the primary pointer went down on this object
  virtual void OnMouseUp() {}                           ///< the press that began on this object ended
  virtual void OnCollisionEnter(const Collision&) {}    ///< a contact with another collider began
  virtual void OnCollisionExit(const Collision&) {}     ///< that contact ended
  virtual void OnTriggerEnter(Collider*) {}  ///< another collider entered this trigger (or this entered one)
  virtual void OnTriggerExit(Collider*) {}   ///< it left

 private:
  friend class World;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledCalled_ = false;  // OnEnable has run and OnDisable has not
  bool started_ = false;
  bool destroyed_ = false;  // OnDestroy has run
};

/// Base of the game's behaviour components: adds timed calls, delayed routines and messages.
class Behaviour : public Component {
 public:
  /// Calls the method registered as `method` after `delaySeconds` of game time.
  void Invoke(std::string_view method, float delaySeconds);
  /// Calls `method` after `delaySeconds`, then every `intervalSeconds` (game time).
  void InvokeRepeating(std::string_view method, float delaySeconds, float intervalSeconds);
  /// Cancels every pending timed call of this component.
  void CancelInvoke();
  /// Cancels the pending timed calls of `method`.
  void CancelInvoke(std::string_view method);
  /// True when a timed call of `method` is pending.
  bool IsInvoking(std::string_view method) const;
  /// True when any timed call of this component is pending.
  bool IsInvoking() const;
  /// Starts a delayed routine of this component (runs it now up to its first wait).
  RoutineId StartCoroutine(Routine routine) { return engine::StartCoroutine(this, std::move(routine)); }
  /// Starts the routine method registered as `method` (no effect, one warning, if there is none).
  RoutineId StartCoroutine(std::string_view method);
  /// Stops one routine started by this component.
  void StopCoroutine(RoutineId id) { engine::StopCoroutine(id); }
  /// Stops every routine of this component.
  void StopAllCoroutines() { engine::StopAllCoroutines(this); }
  /// Sends `method` to every component of this object (see GameObject::SendMessage).
  void SendMessage(std::string_view method);
};

}  // namespace engine
