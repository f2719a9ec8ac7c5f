// Maps C++ field types to FieldType descriptors (included by reflection.h).
#pragma once

#include "engine/game_object.h"

namespace engine::detail {

template <class F, class = void>
struct FieldTypeFor;  // unsupported field type: compile error here

template <FieldKind K>
struct PlainField {
  static const FieldType* get() {
    static const FieldType t{K};
    return &t;
  }
};
template <>
struct FieldTypeFor<bool> : PlainField<FieldKind::Bool> {};
template <>
struct FieldTypeFor<int> : PlainField<FieldKind::Int> {};
template <>
struct FieldTypeFor<float> : PlainField<FieldKind::Float> {};
template <>
struct FieldTypeFor<std::string> : PlainField<FieldKind::String> {};
template <>
struct FieldTypeFor<Vector2> : PlainField<FieldKind::Vector2> {};
template <>
struct FieldTypeFor<Vector3> : PlainField<FieldKind::Vector3> {};
template <>
struct FieldTypeFor<Color> : PlainField<FieldKind::Color> {};
template <>
struct FieldTypeFor<Rect> : PlainField<FieldKind::Rect> {};
template <>
struct FieldTypeFor<Quaternion> : PlainField<FieldKind::Quaternion> {};

template <>
struct FieldTypeFor<Ref<GameObject>> {
  static const FieldType* get() {
    static const FieldType t = [] {
      FieldType f{FieldKind::ObjectRef};
      f.assignRef = [](void* field, GameObject* go) {
        *static_cast<Ref<GameObject>*>(field) = go;
        return true;
      };
      f.refTypeName = "GameObject";
      return f;
    }();
    return &t;
  }
};

template <class T>
struct FieldTypeFor<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static const FieldType* get() {
    static const FieldType t = [] {
      FieldType f{FieldKind::ComponentRef};
      f.assignRef = [](void* field, GameObject* go) {
        T* c = go->GetComponent<T>();
        *static_cast<Ref<T>*>(field) = c;
        return c != nullptr;
      };
      f.refTypeName = typeid(T).name();
      return f;
    }();
    return &t;
  }
};

template <class R>
struct FieldTypeFor<std::shared_ptr<R>, std::enable_if_t<std::is_base_of_v<Resource, R>>> {
  static const FieldType* get() {
    static const FieldType t = [] {
      FieldType f{FieldKind::ResourceRef};
      if constexpr (std::is_same_v<R, Texture>)
        f.resource = ResourceKind::Texture;
      else if constexpr (std::is_same_v<R, AudioClip>)
        f.resource = ResourceKind::AudioClip;
      else if constexpr (std::is_same_v<R, Font>)
        f.resource = ResourceKind::Font;
      else
        f.resource = ResourceKind::Prefab;
      f.assignResource = [](void* field, std::shared_ptr<Resource> r) {
        *static_cast<std::shared_ptr<R>*>(field) = std::static_pointer_cast<R>(std::move(r));
      };
      return f;
    }();
    return &t;
  }
};

template <class E>
struct FieldTypeFor<std::vector<E>> {
  static const FieldType* get() {
    static const FieldType t = [] {
      FieldType f{FieldKind::Array};
      f.element = FieldTypeFor<E>::get();
      f.arraySize = [](const void* v) { return static_cast<const std::vector<E>*>(v)->size(); };
      f.arrayResize = [](void* v, size_t n) { static_cast<std::vector<E>*>(v)->resize(n); };
      f.arrayAt = [](void* v, size_t i) -> void* { return &(*static_cast<std::vector<E>*>(v))[i]; };
      return f;
    }();
    return &t;
  }
};

}  // namespace engine::detail

namespace engine {
template <class T>
const FieldType* fieldTypeOf() {
  return detail::FieldTypeFor<T>::get();
}
}  // namespace engine
