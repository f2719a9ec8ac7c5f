#pragma once
// GameObject: a named node of a scene with a Transform and components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Value;
struct TypeInfo;

/// A scene object: name, tag, layer, active flag, a Transform and components.
class GameObject : public Object {
 public:
  ~GameObject() override;

  std::string name;              ///< object name (finding by name uses it)
  std::string tag = "Untagged";  ///< tag ("MainCamera", "Ground", "Finish", …)
  int layer = 0;                 ///< physics / ray-cast layer, 0 to 31

  /// The object's transform (always present).
  Transform* transform() const { return transform_; }
  /// The object's own active flag.
  bool activeSelf() const { return activeSelf_; }
  /// True when this object and all its parents are active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Shows or hides the object; OnEnable / OnDisable fire on every change of active-in-hierarchy.
  void SetActive(bool active);
  /// True when the tag equals `t`.
  bool CompareTag(std::string_view t) const { return tag == t; }
  /// True when the object was marked to survive scene loads (itself or its root).
  bool survivesLoads() const;

  /// Components in the order they were added (the Transform first).
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// First component of type T, or nullptr.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !t->destroyRequested()) return t;
    return nullptr;
  }
  /// Every component of type T.
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !t->destroyRequested()) out.push_back(t);
    return out;
  }
  /// First T on this object or its descendants (depth first); inactive ones only if asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  /// Every T on this object and its descendants.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// First component whose registered type is named `typeName`, or nullptr.
  Component* GetComponent(std::string_view typeName) const;

  /// Adds a new default T now (Awake / OnEnable run at once when the object is active).
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(addComponent(std::make_unique<T>(), nullptr));
  }
  /// Adds a component of a registered type by name; nullptr (one warning) for an unknown name.
  Component* AddComponent(std::string_view typeName);

  /// Calls `method` on every component of this object whose type defines it (no receiver: no error).
  void SendMessage(std::string_view method, const Value& arg) const;
  /// SendMessage with no argument.
  void SendMessage(std::string_view method) const;

  /// Creates an empty active object named `name` in the current scene.
  static GameObject* Create(std::string name);
  /// The first active object named `name` (or "Parent/Child" path), or nullptr.
  static GameObject* Find(std::string_view name);
  /// The first active object with tag `tag`, or nullptr.
  static GameObject* FindWithTag(std::string_view tag);
  /// Every active object with tag `tag`.
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  /// Internal: adds an already built component (used by loaders and AddComponent).
  Component* addComponent(std::unique_ptr<Component> c, const TypeInfo* type);

 private:
  friend class World;
  friend class Transform;
  friend void DontDestroyOnLoad(GameObject*);
  GameObject() = default;

  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool dontDestroyOnLoad_ = false;
  bool inWorld_ = false;  // lifecycle hooks may run (set once construction of its batch is over)
  bool buried_ = false;   // destroyed: out of every list at the end of the destroy pass, then freed
};

/// Asks for `obj` (an object or component) to be destroyed at the end of this frame, or after `delaySeconds`.
void Destroy(Object* obj, float delaySeconds = 0);
/// Marks a root object (and so its children) to survive scene loads.
void DontDestroyOnLoad(GameObject* obj);
/// Creates the prefab asset `prefabName` now; the new objects have had Awake when this returns. Null on
/// failure.
GameObject* Instantiate(std::string_view prefabName, Vector3 position, Quaternion rotation);
/// Creates the prefab asset `prefabName` at its own position and rotation.
GameObject* Instantiate(std::string_view prefabName);

}  // namespace engine

#include "engine/transform.h"

namespace engine {
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children())
    if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_->children())
    for (T* t : child->gameObject()->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
}  // namespace engine
