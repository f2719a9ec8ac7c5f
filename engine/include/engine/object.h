#pragma once
// Object: the base of everything that lives in a scene (game objects and
// components), and Ref<T>: a handle that reads as null once its target dies.
// Handles are a slot index plus a generation, so a reused slot never revives a
// dead reference.

#include <cstdint>
#include <string>
#include <type_traits>

namespace engine {

/// A generation-checked handle to an Object (0 slot = null).
struct Handle {
  uint32_t slot = 0;  ///< index into the object table (0 is never used)
  uint32_t gen = 0;   ///< generation of that slot when the handle was taken
  constexpr bool operator==(const Handle&) const = default;
};

/// Base of game objects and components: an instance id and a handle slot.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Unique id of this instance for the whole run (never reused).
  int GetInstanceID() const { return instanceId_; }
  /// Handle that reads as null once this object is destroyed.
  Handle handle() const { return handle_; }
  /// True once Destroy() has been asked for this object (it still exists until the end of the frame).
  bool destroyRequested() const { return destroyRequested_; }

  /// Looks a handle up: the live object, or nullptr.
  static Object* Resolve(Handle h);

 private:
  friend class World;
  // Frees the handle slot before the object itself is freed (a destroyed object reads as null at once).
  void retireHandle();
  Handle handle_;
  int instanceId_;
  bool destroyRequested_ = false;
  bool handleRetired_ = false;
};

/// A typed handle to a scene object or component; null when unset or when its target was destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  /// Handle to p (null for nullptr).
  Ref(T* p) : h_(p ? static_cast<const Object*>(p)->handle() : Handle{}) {}
  /// Converting copy from a handle of a derived type.
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& o) : h_(o.handle()) {}

  /// The live target, or nullptr.
  T* get() const { return static_cast<T*>(Object::Resolve(h_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  /// True while the target is alive.
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  /// The raw handle.
  Handle handle() const { return h_; }
  /// Makes this handle null.
  void reset() { h_ = {}; }
  bool operator==(const Ref& o) const { return h_ == o.h_; }

 private:
  Handle h_;
};

}  // namespace engine
