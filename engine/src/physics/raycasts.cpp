// Ray casts against the world: the nearest collider of a layer in the mask
// along the ray. Bodies are tested child by child, so the hit names the
// collider itself and a child outside the mask is passed through. A wheel's
// ray leaves out its own body and triggers.

#include "physics/bullet_world.h"
#include "physics/dynamics_world.h"

namespace engine::physics {

bool WorldImpl::raycast(Vector3 origin, Vector3 dir, float maxDistance, int mask, RaycastHit& hit,
                        const BodyRec* exclude, bool hitTriggers) {
  Vector3 d = dir.normalized();
  if (!origin.isFinite() || !d.isFinite() || d == Vector3{} || !(maxDistance > 0)) return false;
  float length = std::min(maxDistance, 1e6f);
  btVector3 from = bt(origin), to = bt(origin + d * length);
  struct Cb final : btCollisionWorld::RayResultCallback {
    const WorldImpl* w;
    const BodyRec* exclude;
    uint32_t mask;
    bool triggers;
    ColliderRec* best = nullptr;
    btVector3 normal;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
      ObjInfo i = infoOf(o);
      if (exclude && i.body == exclude) return false;
      if (i.trigger && !triggers) return false;
      return (i.bits & mask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      if (r.m_collisionObject->getUserIndex() != kBodyObject) part = -1;
      ColliderRec* c = w->colliderOf(r.m_collisionObject, part);
      if (!c || !((1u << c->layer) & mask)) return m_closestHitFraction;
      if (c->trigger && !triggers) return m_closestHitFraction;
      if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      best = c;
      normal = normalInWorld ? r.m_hitNormalLocal
                             : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } cb;
  cb.w = this;
  cb.exclude = exclude;
  cb.mask = static_cast<uint32_t>(mask);
  cb.triggers = hitTriggers;
  world_->rayTest(from, to, cb);
  if (!cb.best) return false;
  hit.distance = cb.m_closestHitFraction * length;
  hit.point = origin + d * hit.distance;
  hit.normal = ev(cb.normal.length2() > 0 ? cb.normal.normalized() : cb.normal);
  hit.collider = cb.best->collider;
  hit.rigidbody = cb.best->owner ? cb.best->owner->rb : nullptr;
  hit.transform = hit.rigidbody ? hit.rigidbody->transform() : hit.collider->transform();
  return true;
}

}  // namespace engine::physics
