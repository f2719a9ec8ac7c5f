#pragma once
// Transform: position, rotation and scale of an object, and its place in the
// hierarchy. World values are derived from the parent chain on demand.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

/// Which axes Translate / Rotate use.
enum class Space { World, Self };

/// Position, rotation, scale and parent of a scene object.
class Transform final : public Component {
 public:
  /// World position (m).
  Vector3 position() const;
  /// Sets the world position (m).
  void setPosition(Vector3 p);
  /// Position relative to the parent (m).
  Vector3 localPosition() const { return localPosition_; }
  /// Sets the position relative to the parent (m).
  void setLocalPosition(Vector3 p);
  /// World rotation.
  Quaternion rotation() const;
  /// Sets the world rotation.
  void setRotation(Quaternion q);
  /// Rotation relative to the parent.
  Quaternion localRotation() const { return localRotation_; }
  /// Sets the rotation relative to the parent.
  void setLocalRotation(Quaternion q);
  /// World rotation as Euler angles, degrees in [0, 360).
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  /// Sets the world rotation from Euler angles (degrees).
  void setEulerAngles(Vector3 deg) { setRotation(Quaternion::Euler(deg)); }
  /// Local rotation as Euler angles, degrees in [0, 360).
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  /// Sets the local rotation from Euler angles (degrees).
  void setLocalEulerAngles(Vector3 deg) { setLocalRotation(Quaternion::Euler(deg)); }
  /// Scale relative to the parent.
  Vector3 localScale() const { return localScale_; }
  /// Sets the scale relative to the parent.
  void setLocalScale(Vector3 s);
  /// Approximate world scale (product of the chain's scales).
  Vector3 lossyScale() const;
  /// Sets world position and rotation together.
  void setPositionAndRotation(Vector3 p, Quaternion q);

  /// Unit +z of this transform in world axes.
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  /// Unit +y of this transform in world axes.
  Vector3 up() const { return rotation() * Vector3::up(); }
  /// Unit +x of this transform in world axes.
  Vector3 right() const { return rotation() * Vector3::right(); }

  /// Moves by `delta` (m) in world axes or in its own axes.
  void Translate(Vector3 delta, Space space = Space::Self);
  /// Rotates by Euler angles (degrees) about world axes or its own axes.
  void Rotate(Vector3 eulerDeg, Space space = Space::Self);
  /// Rotates by `angleDeg` about `axis` (world or own axes).
  void Rotate(Vector3 axis, float angleDeg, Space space);
  /// Turns so that forward points at `target` with `worldUp` as up.
  void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());
  /// LookAt another transform.
  void LookAt(const Transform* target, Vector3 worldUp = Vector3::up()) {
    LookAt(target->position(), worldUp);
  }

  /// Local point → world point.
  Vector3 TransformPoint(Vector3 p) const;
  /// World point → local point.
  Vector3 InverseTransformPoint(Vector3 p) const;
  /// Local direction → world direction (rotation only).
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  /// World direction → local direction (rotation only).
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }

  /// The parent, or nullptr for a root.
  Transform* parent() const { return parent_; }
  /// Re-parents; keeps the world pose when `worldPositionStays`.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  /// The topmost ancestor (itself for a root).
  Transform* root() const;
  /// Direct children in order.
  const std::vector<Transform*>& children() const { return children_; }
  /// Number of direct children.
  int childCount() const { return static_cast<int>(children_.size()); }
  /// Child `i` (asserts on a bad index).
  Transform* GetChild(int i) const;
  /// Descendant by name or "a/b" path relative to this transform, active or not; nullptr if none.
  Transform* Find(std::string_view path) const;
  /// True when this is `t` or a descendant of it.
  bool IsChildOf(const Transform* t) const;

  /// Bumped whenever this transform or an ancestor is moved, rotated or scaled by code.
  uint64_t changeStamp() const { return changeStamp_; }
  /// Writes a world pose without bumping change stamps (physics writes back its results through this).
  void setWorldPoseSilently(Vector3 p, Quaternion q);

 private:
  friend class GameObject;
  friend class World;
  void touch();  // bump stamps of this subtree

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t changeStamp_ = 0;
};

}  // namespace engine
