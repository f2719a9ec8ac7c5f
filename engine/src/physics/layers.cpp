// Layers: which pairs of collision objects Bullet may pair, from the 32 × 32
// layer matrix and the object kinds. A body's layer bits are those of its solid
// colliders; compound children are filtered again by their own layers. Two
// pieces of one body never pair; a trigger pairs only with something on a
// body; two solids pair only when one is a dynamic body. A matrix or layer
// change removes the pairs it forbids and adds the pairs it allows (with their
// AABBs overlapping) at once, so resting pairs keep their contact data.

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "physics/bullet_world.h"
#include "physics/dynamics_world.h"

namespace engine::physics {

namespace {
bool childPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
  auto* ca = static_cast<const ColliderRec*>(a->getUserPointer());
  auto* cb = static_cast<const ColliderRec*>(b->getUserPointer());
  if (!ca || !cb) return true;
  return settings().layersCollide(ca->layer, cb->layer);
}

struct LayerFilter final : btOverlapFilterCallback {
  const WorldImpl* impl;
  explicit LayerFilter(const WorldImpl* w) : impl(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return impl->pairAllowed(static_cast<btCollisionObject*>(p0->m_clientObject),
                             static_cast<btCollisionObject*>(p1->m_clientObject));
  }
};
}  // namespace

void WorldImpl::installLayerFilter() {
  filter_ = std::make_unique<LayerFilter>(this);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  gCompoundChildShapePairCallback = childPairAllowed;
  gCompoundCompoundChildShapePairCallback = childPairAllowed;
}

void WorldImpl::removeLayerFilter() {
  gCompoundChildShapePairCallback = nullptr;
  gCompoundCompoundChildShapePairCallback = nullptr;
}

bool WorldImpl::pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
  if (a->getUserIndex() == 0 || b->getUserIndex() == 0) return true;
  ObjInfo ia = infoOf(a), ib = infoOf(b);
  if (ia.body && ia.body == ib.body) return false;
  if (ia.trigger || ib.trigger) {
    if (!ia.body && !ib.body) return false;
  } else {
    bool dynA = ia.isBody && !ia.body->kinematic, dynB = ib.isBody && !ib.body->kinematic;
    if (!dynA && !dynB) return false;
  }
  return settings().bitsCollide(ia.bits, ib.bits);
}

namespace {
void wake(btCollisionObject* o) {
  if (!o->isStaticOrKinematicObject()) o->activate(true);
}
}  // namespace

void WorldImpl::addAllowedPairs(btCollisionObject* o) {
  btBroadphaseProxy* proxy = o->getBroadphaseHandle();
  if (!proxy) return;
  struct Cb final : btBroadphaseAabbCallback {
    WorldImpl* w;
    btBroadphaseProxy* self;
    bool process(const btBroadphaseProxy* p) override {
      if (p == self) return true;
      auto* other = const_cast<btBroadphaseProxy*>(p);
      auto* a = static_cast<btCollisionObject*>(self->m_clientObject);
      auto* b = static_cast<btCollisionObject*>(other->m_clientObject);
      auto* cache = w->world().getPairCache();
      if (w->pairAllowed(a, b) && !cache->findPair(self, other)) {
        cache->addOverlappingPair(self, other);
        wake(a);
        wake(b);
      }
      return true;
    }
  } cb;
  cb.w = this;
  cb.self = proxy;
  broadphase_->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, cb);
}

void WorldImpl::refilterObject(btCollisionObject* o) {
  struct Remove final : btOverlapCallback {
    WorldImpl* w;
    btCollisionObject* only;
    bool processOverlap(btBroadphasePair& pair) override {
      auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
      auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
      if (only && a != only && b != only) return false;
      if (w->pairAllowed(a, b)) return false;
      wake(a);
      wake(b);
      return true;
    }
  } remove;
  remove.w = this;
  remove.only = o;
  world_->getPairCache()->processAllOverlappingPairs(&remove, dispatcher_.get());
  if (o) {
    addAllowedPairs(o);
  } else {
    auto& objs = world_->getCollisionObjectArray();
    for (int i = 0; i < objs.size(); ++i) addAllowedPairs(objs[i]);
  }
}

void WorldImpl::layerMatrixChanged() { refilterObject(nullptr); }

}  // namespace engine::physics
