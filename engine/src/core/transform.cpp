/*
 * Keeps each node's pose relative to its parent and works out world values on demand by walking up
 * the parent chain. World setters convert into the parent's space and store the local result. The
 * ordinary setters end in touch(), which stamps the node and its descendants, because their world
 * poses change with it. SetParent() relinks both sides and then has the world refresh active
 * states.
 */
#include "engine/transform.h"

#include <algorithm>
#include <cassert>

#include "core/context.h"
#include "engine/game_object.h"

namespace engine {
namespace {
// Shared by all transforms and only increased, so a later change carries a higher stamp than an
// earlier one.
uint64_t g_stamp = 0;
}

void Transform::touch() {
  changeStamp_ = ++g_stamp;
  for (Transform* c : children_) c->touch();
}

Vector3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  touch();
}

void Transform::setLocalPosition(Vector3 p) {
  localPosition_ = p;
  touch();
}

Quaternion Transform::rotation() const {
  return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::setRotation(Quaternion q) {
  q = q.normalized();
  localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q;
  touch();
}

void Transform::setLocalRotation(Quaternion q) {
  localRotation_ = q.normalized();
  touch();
}

void Transform::setLocalScale(Vector3 s) {
  localScale_ = s;
  touch();
}

// Multiplies scales axis by axis and leaves rotation out, so it is only an approximation when a
// rotated child sits under a non-uniformly scaled parent.
Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::setPositionAndRotation(Vector3 p, Quaternion q) {
  q = q.normalized();
  if (parent_) {
    localPosition_ = parent_->InverseTransformPoint(p);
    localRotation_ = (Quaternion::Inverse(parent_->rotation()) * q).normalized();
  } else {
    localPosition_ = p;
    localRotation_ = q;
  }
  touch();
}

// Stores the pose as setPositionAndRotation() does but skips touch(), so the change stamps here
// and in the children stay as they were.
void Transform::setWorldPoseSilently(Vector3 p, Quaternion q) {
  q = q.normalized();
  if (parent_) {
    localPosition_ = parent_->InverseTransformPoint(p);
    localRotation_ = (Quaternion::Inverse(parent_->rotation()) * q).normalized();
  } else {
    localPosition_ = p;
    localRotation_ = q;
  }
}

void Transform::Translate(Vector3 delta, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vector3 eulerDeg, Space space) {
  Quaternion r = Quaternion::Euler(eulerDeg);
  // Multiplying on the right turns about the object's own axes; on the left, about the world's.
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::Rotate(Vector3 axis, float angleDeg, Space space) {
  Quaternion r = Quaternion::AngleAxis(angleDeg, axis);
  if (space == Space::Self)
    setLocalRotation(localRotation_ * r);
  else
    setRotation(r * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  Vector3 d = target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation is kept.
  if (d.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::LookRotation(d, worldUp));
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  Vector3 local = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
  return parent_ ? parent_->TransformPoint(local) : local;
}

// Undoes TransformPoint() in reverse: parent first, then offset, rotation and scale. With offset
// 1, scale 2, no rotation and no parent, x = 5 gives (5 - 1) / 2 = 2. An axis scaled to zero
// cannot be inverted and yields 0.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
  Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
  auto safe = [](float a, float s) { return std::fabs(s) > 1e-12f ? a / s : 0.0f; };
  return {safe(v.x, localScale_.x), safe(v.y, localScale_.y), safe(v.z, localScale_.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  assert(!parent || !parent->IsChildOf(this));
  // The world pose must be read before the parent link changes, since it is computed through that
  // link.
  Vector3 p = position();
  Quaternion q = rotation();
  Vector3 s = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    // World scale 2 under a parent of scale 4 becomes local 0.5; a parent scale of zero leaves the
    // value undivided.
    auto safe = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    localScale_ = {safe(s.x, ps.x), safe(s.y, ps.y), safe(s.z, ps.z)};
    setPositionAndRotation(p, q);
  } else {
    touch();
  }
  GameObject* go = gameObject();
  if (go) context().world.refreshActive(go);
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int i) const {
  assert(i >= 0 && i < childCount());
  return children_[static_cast<size_t>(i)];
}

Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject()->name != first) continue;
    if (slash == std::string_view::npos) return c;
    // A failed branch does not end the search: a later sibling of the same name may hold the rest
    // of the path.
    if (Transform* t = c->Find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform* t) const {
  for (const Transform* p = this; p; p = p->parent_)
    if (p == t) return true;
  return false;
}

}  // namespace engine
