// Bringing Bullet up to date with the game before a step, and the game with
// Bullet after it. Before: each body's fields, then each moved body's pose
// (parents first); then every collider is checked for a move, a layer change or
// changed shape fields, and reattached, refiltered or re-posed as needed. With
// hundreds of colliders and almost none changing, that check reads a flat watch
// list instead of the records. After: each awake dynamic body's pose is
// written to its transform without marking it moved.

#include <bit>

#include "engine/debug.h"
#include "physics/bullet_world.h"
#include "physics/dynamics_world.h"

namespace engine::physics {

WorldImpl::ColliderWatch WorldImpl::watchOf(const ColliderRec& c) {
  ColliderWatch w{c.collider, c.transform, c.object, c.stamp, {}, c.layer, c.kind, c.body && c.owner};
  const ShapeParams& p = c.params;
  const float numbers[7] = {p.center.x, p.center.y, p.center.z, 0, p.a.x, p.a.y, p.a.z};
  for (int i = 0; i < 7; ++i) w.bits[i] = std::bit_cast<uint32_t>(numbers[i]);
  w.bits[3] = p.trigger;
  if (c.kind == ShapeKind::Sphere) w.bits[4] = std::bit_cast<uint32_t>(p.b);
  // NaN never equals itself, so such a collider is re-examined every step, as paramsOf comparison does.
  for (float f : numbers)
    if (std::isnan(f)) w.everyStep = true;
  if (std::isnan(p.b)) w.everyStep = true;
  return w;
}

// One collider that may have moved or changed: reattach, refilter or re-pose it as needed.
void WorldImpl::syncCollider(ColliderRec& c, std::vector<BodyRec*>& rebuild,
                             std::vector<btCollisionObject*>& refilter) {
  Collider* col = c.collider;
  Transform* t = c.transform;
  bool moved = t->changeStamp() != c.stamp;
  int layer = c.object->layer & 31;
  ShapeParams p = paramsOf(c);
  p.scale = moved ? absScale(t) : c.params.scale;
  c.stamp = t->changeStamp();
  bool reattach = !(p == c.params) || (moved && resolveOwner(col) != c.owner);
  if (reattach) {
    reportBadMesh(col);
    BodyRec* old = c.owner && !c.trigger ? c.owner : nullptr;
    detach(c);
    c.params = p;
    attach(c);
    if (old) rebuild.push_back(old);
    if (c.owner && !c.trigger) rebuild.push_back(c.owner);
    return;
  }
  if (layer != c.layer) {
    c.layer = layer;
    if (c.body)
      refilter.push_back(c.body.get());
    else if (c.owner)
      rebuild.push_back(c.owner);
  }
  if (c.owner && !c.trigger) {
    if (moved && !sameTransform(c.rel, poseOf(c.owner->rb->transform()).inverse() * colliderPose(col)))
      rebuild.push_back(c.owner);
  } else if (c.body && (moved || c.owner)) {
    btTransform pose = colliderPose(col);
    if (!finite(pose.getOrigin())) return;
    if (!c.owner && !c.moving) {
      c.moving = true;
      c.body->setCollisionFlags(c.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      c.body->forceActivationState(DISABLE_DEACTIVATION);
    }
    c.body->setWorldTransform(pose);
    world_->updateSingleAabb(c.body.get());
  }
}

namespace {
// The general test, for the kinds with more than a few numbers (mesh geometry is hashed).
[[gnu::noinline]] bool sameParams(const Collider* c, ShapeKind kind, const ShapeParams& p) {
  ShapeParams now = paramsOf(c, kind);
  now.scale = p.scale;
  return now == p;
}
}  // namespace

// True when the collider's fields still read as when its record was last brought up to date: the
// same test as comparing paramsOf, without building one for each of hundreds of colliders a step.
// Box and sphere numbers are compared as bits (a NaN field makes watchOf send it down the full path);
// other kinds compare against their record, which holds the same values as the watch.
inline bool WorldImpl::sameFields(const ColliderWatch& w, const ColliderRec& rec) {
  const Collider* c = w.collider;
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  uint32_t diff = (bits(c->center.x) ^ w.bits[0]) | (bits(c->center.y) ^ w.bits[1]) |
                  (bits(c->center.z) ^ w.bits[2]) | (static_cast<uint32_t>(c->isTrigger) ^ w.bits[3]);
  if (w.kind == ShapeKind::Box) {
    const Vector3& size = static_cast<const BoxCollider*>(c)->size;
    return (diff | (bits(size.x) ^ w.bits[4]) | (bits(size.y) ^ w.bits[5]) | (bits(size.z) ^ w.bits[6])) == 0;
  }
  if (w.kind == ShapeKind::Sphere)
    return (diff | (bits(static_cast<const SphereCollider*>(c)->radius) ^ w.bits[4])) == 0;
  return sameParams(c, w.kind, rec.params);
}

void WorldImpl::syncIn(float dt) {
  lastDt_ = dt;
  if (depthDirty_) sortBodies();
  std::vector<BodyRec*> rebuild;
  std::vector<btCollisionObject*> refilter;
  for (BodyRec* b : byDepth_) {
    syncSettings(*b);
    Transform* t = b->rb->transform();
    if (t->changeStamp() == b->stamp) continue;
    b->stamp = t->changeStamp();
    depthDirty_ = true;  // a move may come with a new parent
    btTransform pose = poseOf(t);
    if (!finite(pose.getOrigin()) || !bt(t->rotation()).length2()) {
      Debug::LogWarning("Rigidbody on " + quoted(t->gameObject()) +
                        ": refused a non-finite position or rotation");
      btTransform back = bodyObjectPose(*b);
      t->setWorldPoseSilently(ev(back.getOrigin()), eq(back.getRotation()));
      b->stamp = t->changeStamp();
      continue;
    }
    btTransform com = pose * btTransform(btQuaternion::getIdentity(), b->com);
    if (b->kinematic) {
      b->body->setWorldTransform(com);  // Bullet derives the kinematic velocity from the move
    } else {
      b->body->setCenterOfMassTransform(com);
      b->body->activate(true);
    }
    world_->updateSingleAabb(b->body.get());
  }
  if (watchDirty_) {
    watch_.clear();
    for (auto& c : colliders_) watch_.push_back(watchOf(*c));
    watchDirty_ = false;
  }
  // The three objects read per collider are scattered on the heap and mostly out of cache after
  // Bullet's step; asking for them a few entries ahead overlaps the misses.
  constexpr size_t kAhead = 16;
  const size_t n = colliders_.size();
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) {
      const ColliderWatch& next = watch_[i + kAhead];
      // The stamp is the Transform's last field; the collider's fields follow its centre.
      __builtin_prefetch(reinterpret_cast<const char*>(next.transform) + sizeof(Transform) -
                         sizeof(uint64_t));
      __builtin_prefetch(&next.object->layer);
      __builtin_prefetch(&next.collider->center);
    }
    ColliderWatch& w = watch_[i];
    if (w.transform->changeStamp() == w.stamp && !w.everyStep && (w.object->layer & 31) == w.layer &&
        sameFields(w, *colliders_[i]))
      continue;
    ColliderRec& c = *colliders_[i];
    syncCollider(c, rebuild, refilter);
    w = watchOf(c);
  }
  std::sort(rebuild.begin(), rebuild.end(), [](auto* a, auto* b) { return a->seq < b->seq; });
  rebuild.erase(std::unique(rebuild.begin(), rebuild.end()), rebuild.end());
  for (BodyRec* b : rebuild) {
    btVector3 lin = b->body->getLinearVelocity(), ang = b->body->getAngularVelocity();
    rebuildBody(*b);
    b->body->setLinearVelocity(lin);
    b->body->setAngularVelocity(ang);
    refilter.push_back(b->body.get());
  }
  for (btCollisionObject* o : refilter) refilterObject(o);
}

void WorldImpl::writeBack() {
  for (BodyRec* b : byDepth_) {
    if (b->kinematic || !b->body->isActive()) continue;
    Transform* t = b->rb->transform();
    btTransform pose = bodyObjectPose(*b);
    if (!finite(pose.getOrigin()) || !finite(b->body->getLinearVelocity())) {
      Debug::LogWarning("Rigidbody on " + quoted(t->gameObject()) +
                        ": simulation diverged; body reset to its transform");
      b->body->setCenterOfMassTransform(poseOf(t) * btTransform(btQuaternion::getIdentity(), b->com));
      b->body->setLinearVelocity(btVector3(0, 0, 0));
      b->body->setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    t->setWorldPoseSilently(ev(pose.getOrigin()), eq(pose.getRotation()));
    b->stamp = t->changeStamp();
  }
}

}  // namespace engine::physics
