#pragma once
// Reflection: every component type is registered by name, with the fields a
// scene may set and the methods callable by name (timed calls, send-message).
// Registration is one explicit list per library (no static self-registration):
//
//   void registerGameTypes(TypeRegistry& r) {
//     r.add<fallingCube>("fallingCube")
//         .field("secsToWait", &fallingCube::secsToWait)
//         .field("objtoFall", &fallingCube::objtoFall)
//         .method("fall", &fallingCube::fall);
//   }
//
// Defaults live only in member initialisers: a field a scene does not name
// keeps its initialiser's value.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/resource.h"

namespace engine {

class GameObject;

// ---------------------------------------------------------------------------
// Message arguments
// ---------------------------------------------------------------------------

/// The one optional argument of a message or by-name call: nothing, bool, int,
/// float, string, a scene object, or a game-defined record (any copyable type).
class Value {
 public:
  Value() = default;                                ///< no argument
  Value(bool v) : v_(v) {}                          ///< a bool
  Value(int v) : v_(v) {}                           ///< an int
  Value(float v) : v_(v) {}                         ///< a float
  Value(double v) : v_(static_cast<float>(v)) {}    ///< a float (narrowed)
  Value(const char* v) : v_(std::string(v)) {}      ///< a string
  Value(std::string v) : v_(std::move(v)) {}        ///< a string
  Value(GameObject* v) : v_(Ref<GameObject>(v)) {}  ///< a scene object
  /// A game-defined record, e.g. an event.
  template <class R, class = std::enable_if_t<!std::is_arithmetic_v<std::decay_t<R>> &&
                                              !std::is_convertible_v<R, std::string> &&
                                              !std::is_convertible_v<R, GameObject*>>>
  static Value record(R r) {
    Value v;
    v.v_ = std::any(std::move(r));
    return v;
  }
  /// A game-defined record shared, not copied: methods taking `R&` or `const R&` get `r` itself,
  /// so their changes reach later receivers and the sender (`r` must outlive the call).
  template <class R>
  static Value recordRef(R& r) {
    static_assert(!std::is_arithmetic_v<R> && !std::is_convertible_v<R, std::string>, "records only");
    Value v;
    v.v_ = std::any(&r);
    return v;
  }
  /// True when no argument is held.
  bool empty() const { return v_.index() == 0; }
  /// Pointer to the held T (bool, int, float, std::string, Ref<GameObject>, or a record type), else null.
  template <class T>
  const T* get() const {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                  std::is_same_v<T, std::string> || std::is_same_v<T, Ref<GameObject>>)
      return std::get_if<T>(&v_);
    else if (auto* a = std::get_if<std::any>(&v_))
      return std::any_cast<T>(a) ? std::any_cast<T>(a) : shared<T>();
    else
      return nullptr;
  }
  /// The record held by recordRef() when it is a T, else null.
  template <class T>
  T* shared() const {
    auto* a = std::get_if<std::any>(&v_);
    T* const* p = a ? std::any_cast<T*>(a) : nullptr;
    return p ? *p : nullptr;
  }

 private:
  std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>, std::any> v_;
};

// ---------------------------------------------------------------------------
// Field types
// ---------------------------------------------------------------------------

/// The kinds of configurable field a scene file can set.
enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vector2,
  Vector3,
  Color,
  Rect,
  Quaternion,
  ObjectRef,     ///< Ref<GameObject>: an object path
  ComponentRef,  ///< Ref<T> for a component type T (Transform included): an object path
  ResourceRef,   ///< std::shared_ptr<Texture | AudioClip | Font | Prefab>: a resource name
  Array,         ///< std::vector of any of the above
};

/// Describes the C++ type of a field so the loader can write it without knowing it.
struct FieldType {
  FieldKind kind;
  const FieldType* element = nullptr;            ///< Array: element type
  size_t (*arraySize)(const void*) = nullptr;    ///< Array: current size
  void (*arrayResize)(void*, size_t) = nullptr;  ///< Array: resize
  void* (*arrayAt)(void*, size_t) = nullptr;     ///< Array: element address
  /// ObjectRef / ComponentRef: points the field at `go` (or at T on it); false if `go` lacks T.
  bool (*assignRef)(void* field, GameObject* go) = nullptr;
  const char* refTypeName = nullptr;              ///< ComponentRef: wanted type, for messages
  ResourceKind resource = ResourceKind::Texture;  ///< ResourceRef: which kind
  /// ResourceRef: stores a loaded resource (already of the right kind).
  void (*assignResource)(void* field, std::shared_ptr<Resource> r) = nullptr;
};

template <class T>
const FieldType* fieldTypeOf();

/// One configurable field of a component type.
struct FieldInfo {
  std::string name;                          ///< name in scene files
  const FieldType* type;                     ///< how to write it
  std::function<void*(Component*)> address;  ///< address of the field in a component
};

/// One method callable by name.
struct MethodInfo {
  std::string name;  ///< name used by timed calls and messages
  /// Calls it on `c`; returns false (and calls nothing) when `arg` does not fit the parameter.
  std::function<bool(Component* c, const Value& arg)> call;
  bool takesArgument = false;  ///< true when the method has a parameter
  bool isRoutine = false;      ///< true when the method returns a Routine (it is started)
};

/// A registered component type.
struct TypeInfo {
  std::string name;                                    ///< type name in scene files
  std::function<std::unique_ptr<Component>()> create;  ///< new default instance
  std::function<bool(const Component*)> isInstance;    ///< true for this type or a subclass
  uint32_t hooks = 0;                                  ///< Hook bits the type defines
  std::vector<FieldInfo> fields;                       ///< configurable fields, base types' first
  std::vector<MethodInfo> methods;                     ///< callable methods, base types' included
  const TypeInfo* base = nullptr;                      ///< registered base type, if any
  /// Field by name, or nullptr.
  const FieldInfo* findField(std::string_view n) const;
  /// Method by name, or nullptr.
  const MethodInfo* findMethod(std::string_view n) const;
};

namespace detail {
template <class C, class R, class... A>
constexpr bool definesHook(R (C::*)(A...)) {
  return !std::is_same_v<C, Component>;
}

template <class T>
uint32_t hookMaskOf() {
  uint32_t m = 0;
  auto set = [&m](bool on, Hook h) {
    if (on) m |= h;
  };
  set(definesHook(&T::Awake), HookAwake);
  set(definesHook(&T::OnEnable), HookOnEnable);
  set(definesHook(&T::Start), HookStart);
  set(definesHook(&T::Update), HookUpdate);
  set(definesHook(&T::FixedUpdate), HookFixedUpdate);
  set(definesHook(&T::LateUpdate), HookLateUpdate);
  set(definesHook(&T::OnGUI), HookOnGUI);
  set(definesHook(&T::OnDisable), HookOnDisable);
  set(definesHook(&T::OnDestroy), HookOnDestroy);
  set(definesHook(&T::OnLevelWasLoaded), HookOnLevelWasLoaded);
  set(definesHook(&T::OnApplicationQuit), HookOnApplicationQuit);
  set(definesHook(&T::OnMouseDown), HookOnMouseDown);
  set(definesHook(&T::OnMouseUp), HookOnMouseUp);
  set(definesHook(&T::OnCollisionEnter), HookOnCollisionEnter);
  set(definesHook(&T::OnCollisionExit), HookOnCollisionExit);
  set(definesHook(&T::OnTriggerEnter), HookOnTriggerEnter);
  set(definesHook(&T::OnTriggerExit), HookOnTriggerExit);
  return m;
}

template <class A>
bool unpack(const Value& v, std::decay_t<A>& out) {
  using D = std::decay_t<A>;
  if constexpr (std::is_same_v<D, float>) {  // an int argument is accepted for a float parameter
    if (auto* f = v.get<float>()) return out = *f, true;
    if (auto* i = v.get<int>()) return out = static_cast<float>(*i), true;
    return false;
  } else if constexpr (std::is_same_v<D, GameObject*>) {
    auto* r = v.get<Ref<GameObject>>();
    return r ? (out = r->get(), true) : false;
  } else {
    auto* p = v.get<D>();
    return p ? (out = *p, true) : false;
  }
}
}  // namespace detail

/// Builder returned by TypeRegistry::add<T>(); chains field() and method() calls.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  /// A configurable field, set by scene files under `name`.
  template <class F>
  TypeBuilder& field(std::string name, F T::*member) {
    info_.fields.push_back({std::move(name), fieldTypeOf<F>(),
                            [member](Component* c) -> void* { return &(static_cast<T*>(c)->*member); }});
    return *this;
  }
  /// A method callable by name with no argument (a Routine-returning method is started as a routine).
  template <class R>
  TypeBuilder& method(std::string name, R (T::*fn)()) {
    MethodInfo m{std::move(name), {}, false, std::is_same_v<R, Routine>};
    m.call = [fn](Component* c, const Value&) {
      if constexpr (std::is_same_v<R, Routine>)
        static_cast<T*>(c)->StartCoroutine((static_cast<T*>(c)->*fn)());
      else
        (static_cast<T*>(c)->*fn)();
      return true;
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }
  /// A method callable by name with one argument (bool, int, float, string, GameObject*, or a record).
  template <class R, class A>
  TypeBuilder& method(std::string name, R (T::*fn)(A)) {
    MethodInfo m{std::move(name), {}, true, std::is_same_v<R, Routine>};
    m.call = [fn](Component* c, const Value& v) {
      using D = std::decay_t<A>;
      // A record parameter taken by reference gets the shared record itself (a routine, which
      // outlives the call, always gets a copy).
      if constexpr (std::is_reference_v<A> && std::is_class_v<D> && !std::is_same_v<D, std::string> &&
                    !std::is_same_v<R, Routine>) {
        if (D* shared = v.shared<D>()) {
          (static_cast<T*>(c)->*fn)(*shared);
          return true;
        }
      }
      D a{};
      if (!detail::unpack<A>(v, a)) return false;
      if constexpr (std::is_same_v<R, Routine>)
        static_cast<T*>(c)->StartCoroutine((static_cast<T*>(c)->*fn)(a));
      else
        (static_cast<T*>(c)->*fn)(a);
      return true;
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }
  /// Declares a registered base type: its fields and methods are inherited.
  template <class B>
  TypeBuilder& base(const TypeInfo& b) {
    static_assert(std::is_base_of_v<B, T>);
    info_.base = &b;
    info_.fields.insert(info_.fields.begin(), b.fields.begin(), b.fields.end());
    info_.methods.insert(info_.methods.begin(), b.methods.begin(), b.methods.end());
    return *this;
  }
  /// The type being built.
  TypeInfo& info() { return info_; }

 private:
  TypeInfo& info_;
};

/// The registry of component types by name.
class TypeRegistry {
 public:
  /// Registers T under `name` (asserts on a duplicate name). Returns a builder for its fields and methods.
  template <class T>
  TypeBuilder<T> add(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info->create = [] { return std::unique_ptr<Component>(new T()); };
    info->isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    info->hooks = detail::hookMaskOf<T>();
    TypeInfo& ref = insert(std::move(info), typeid(T).name());
    return TypeBuilder<T>(ref);
  }
  /// Type by scene-file name, or nullptr.
  const TypeInfo* find(std::string_view name) const;
  /// Type registered for the C++ type T, or nullptr.
  template <class T>
  const TypeInfo* of() const {
    return byCppName(typeid(T).name());
  }
  /// Type registered for a dynamic C++ type, or nullptr.
  const TypeInfo* of(const std::type_info& t) const { return byCppName(t.name()); }
  /// Every registered type in registration order.
  const std::vector<std::unique_ptr<TypeInfo>>& all() const { return types_; }

  /// The registry of the running engine.
  static TypeRegistry& global();

 private:
  TypeInfo& insert(std::unique_ptr<TypeInfo> info, const char* cppName);
  const TypeInfo* byCppName(const char* cppName) const;
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::string, TypeInfo*> byCpp_;
};

}  // namespace engine

#include "engine/reflection_fields.inl"
