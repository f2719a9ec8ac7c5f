// Contacts and triggers.
//
// How contacts are found: after each step, the manifolds Bullet kept for the
// step are read (one per collider pair; compound children get one each) and
// grouped by collider pair, keyed by the two instance ids. A solid pair touches
// when its nearest point is at distance <= 0; once touching, it stays so while
// that point is within kContactSlop, so the solver's tiny bounces at rest do
// not flicker. A pair with a trigger touches on real overlap: manifolds keep
// stale points nothing pushes apart, so a fresh exact test at the current
// poses decides.
//
// When enter and exit fire: a pair touching now and not at the last step
// begins (an enter event, with its contact points and both bodies' velocities
// before the step); a pair touching at the last step and not now ends (an
// exit). Events wait in order of pair key, begins before ends, and are
// delivered once per step at the engine's after-step moment, never inside
// Bullet's step.
//
// What a trigger is: a collider with isTrigger. It has no contact response
// and gives trigger enter/exit (with the other collider) instead of collision
// enter/exit (with a Collision record). A trigger pair needs a body on at least
// one side: two static pieces never meet.
//
// Who hears it: for each side, the components of the collider's object and,
// when different, of its body's object, each component once; inactive objects
// and disabled components hear nothing.
//
// A component or body destroyed during delivery: an event is dropped when
// either collider is gone or asked to be destroyed when its turn comes; the
// second side still hears it unless a handler of the first side freed either
// collider outright. Within one side, delivery follows the engine's one rule
// (core/hook_delivery.h): a component that died, or whose or whose object's
// destruction was requested, or that an earlier handler disabled, is skipped. A collider leaving the world
// forgets its pairs at once (no exit event) and its waiting events are dropped.

#include <functional>

#include "core/hook_delivery.h"
#include "engine/reflection.h"
#include "physics/bullet_world.h"
#include "physics/dynamics_world.h"

namespace engine::physics {

namespace {
// A solid pair that touched stays touching while its nearest point is within
// this gap, so the solver's tiny bounces at rest do not flicker the events.
constexpr float kContactSlop = 0.01f;
}  // namespace

ColliderRec* WorldImpl::colliderOf(const btCollisionObject* o, int part) const {
  if (o->getUserIndex() == kBodyObject) {
    auto* b = static_cast<const BodyRec*>(o->getUserPointer());
    if (o->getCollisionShape() != b->compound.get())
      return static_cast<ColliderRec*>(o->getCollisionShape()->getUserPointer());
    if (part >= 0 && part < static_cast<int>(b->compound->getNumChildShapes()))
      return static_cast<ColliderRec*>(b->compound->getChildShape(part)->getUserPointer());
    if (b->compound->getNumChildShapes() == 1)
      return static_cast<ColliderRec*>(b->compound->getChildShape(0)->getUserPointer());
    return nullptr;
  }
  if (o->getUserIndex() == kColliderObject)
    return const_cast<ColliderRec*>(static_cast<const ColliderRec*>(o->getUserPointer()));
  return nullptr;
}

void WorldImpl::forgetPairs(int id) {
  std::erase_if(touching_, [id](auto& kv) { return pairHas(kv.first, id); });
  for (auto& e : pending_)
    if ((e.a.get() && e.a->GetInstanceID() == id) || (e.b.get() && e.b->GetInstanceID() == id)) e.a.reset();
}

// Manifolds keep old points that can outlive a trigger overlap (nothing pushes the pair apart
// to clear them); a fresh test at the current poses decides whether it still holds.
float WorldImpl::exactDistance(ColliderRec& a, ColliderRec& b) {
  auto objectOf = [](ColliderRec& c) -> btCollisionObject* {
    if (c.body) return c.body.get();
    return c.owner ? c.owner->body.get() : nullptr;
  };
  btCollisionObject* oa = objectOf(a);
  btCollisionObject* ob = objectOf(b);
  if (!oa || !ob) return BT_LARGE_FLOAT;
  struct Cb final : btCollisionWorld::ContactResultCallback {
    const WorldImpl* w;
    const ColliderRec* a;
    const ColliderRec* b;
    float minDist = BT_LARGE_FLOAT;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      const ColliderRec* c0 = w->colliderOf(w0->getCollisionObject(), i0);
      const ColliderRec* c1 = w->colliderOf(w1->getCollisionObject(), i1);
      if ((c0 == a && c1 == b) || (c0 == b && c1 == a)) minDist = std::min(minDist, cp.getDistance());
      return 0;
    }
  } cb;
  cb.w = this;
  cb.a = &a;
  cb.b = &b;
  world_->contactPairTest(oa, ob, cb);
  return cb.minDist;
}

void WorldImpl::collectTouches() {
  // One entry per manifold and collider pair; grouped by pair through a sorted index. Contact
  // points are only gathered for pairs that begin, since only their events carry them. The
  // scratch vectors keep their storage from step to step.
  seen_.clear();
  seenOrder_.clear();
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    int count = m->getNumContacts();
    if (count == 0) continue;
    // A manifold holds one collider pair (compound children get a manifold each).
    const btManifoldPoint& first = m->getContactPoint(0);
    ColliderRec* c0 = colliderOf(m->getBody0(), first.m_index0);
    ColliderRec* c1 = colliderOf(m->getBody1(), first.m_index1);
    if (!c0 || !c1 || c0 == c1) continue;
    float minDist = BT_LARGE_FLOAT;
    for (int k = 0; k < count; ++k) minDist = std::min(minDist, m->getContactPoint(k).getDistance());
    if (c1->id < c0->id) std::swap(c0, c1);
    uint64_t key = pairKey(c0->id, c1->id);
    seenOrder_.push_back({key, static_cast<uint32_t>(seen_.size())});
    seen_.push_back({c0, c1, minDist, m});
  }
  // Equal keys stay in manifold order (the index breaks ties), as a stable sort would leave them.
  std::sort(seenOrder_.begin(), seenOrder_.end());
  auto velOf = [](ColliderRec* c) { return c->owner ? ev(c->owner->preVel) : Vector3{}; };
  nowTouching_.clear();
  size_t before = 0;  // cursor into touching_, sorted by key like seenOrder_
  for (size_t i = 0; i < seenOrder_.size();) {
    const uint64_t key = seenOrder_[i].first;
    size_t j = i;
    float minDist = BT_LARGE_FLOAT;
    for (; j < seenOrder_.size() && seenOrder_[j].first == key; ++j)
      minDist = std::min(minDist, seen_[seenOrder_[j].second].minDist);
    const SeenPair& s = seen_[seenOrder_[i].second];
    bool trigger = s.a->trigger || s.b->trigger;
    if (trigger && minDist <= 0) minDist = exactDistance(*s.a, *s.b);
    while (before < touching_.size() && touching_[before].first < key) ++before;
    bool was = before < touching_.size() && touching_[before].first == key;
    float limit = was && !trigger ? kContactSlop : 0.0f;
    if (minDist <= limit) {
      nowTouching_.push_back({key, Touch{s.a->ref, s.b->ref, trigger}});
      if (!was) {
        PendingEvent e;
        e.a = s.a->ref;
        e.b = s.b->ref;
        e.trigger = trigger;
        e.began = true;
        e.velA = velOf(s.a);
        e.velB = velOf(s.b);
        for (size_t g = i; g < j && !trigger; ++g) {
          btPersistentManifold* m = seen_[seenOrder_[g].second].manifold;
          bool aIsBody0 = colliderOf(m->getBody0(), m->getContactPoint(0).m_index0) == s.a;
          for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > kContactSlop) continue;
            ContactPoint cp;
            cp.point = ev((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            // Bullet's normal points from body 1 towards body 0.
            cp.normal = ev(aIsBody0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
            cp.separation = pt.getDistance();
            cp.thisCollider = s.a->collider;
            cp.otherCollider = s.b->collider;
            e.contacts.push_back(cp);
          }
        }
        pending_.push_back(std::move(e));
      }
    }
    i = j;
  }
  // Pairs touching before and not now have ended (both lists are sorted by key).
  size_t k = 0;
  for (auto& [key, t] : touching_) {
    while (k < nowTouching_.size() && nowTouching_[k].first < key) ++k;
    if (k < nowTouching_.size() && nowTouching_[k].first == key) continue;
    PendingEvent e;
    e.a = t.a;
    e.b = t.b;
    e.trigger = t.trigger;
    e.began = false;
    pending_.push_back(std::move(e));
  }
  touching_.swap(nowTouching_);
}

namespace {
// Gives one participant its event: its collider's object and its body's object hear it.
void deliverSide(Collider* self, Collider* other, const PendingEvent& e, bool selfIsA) {
  Rigidbody* selfBody = self->attachedRigidbody();
  std::vector<GameObject*> receivers{self->gameObject()};
  if (selfBody && selfBody->gameObject() != self->gameObject()) receivers.push_back(selfBody->gameObject());
  std::vector<Handle> seen;
  if (e.trigger) {
    Hook hook = e.began ? HookOnTriggerEnter : HookOnTriggerExit;
    for (GameObject* go : receivers) {
      if (!go->activeInHierarchy()) continue;
      deliverHookOnce(go, hook, seen, [&](Component* c) {
        if (e.began)
          c->OnTriggerEnter(other);
        else
          c->OnTriggerExit(other);
      });
    }
    return;
  }
  Collision col;
  col.collider = other;
  col.rigidbody = other->attachedRigidbody();
  col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other->gameObject();
  col.transform = col.gameObject->transform();
  col.relativeVelocity = selfIsA ? e.velB - e.velA : e.velA - e.velB;
  for (const ContactPoint& p : e.contacts) {
    ContactPoint q = p;
    if (!selfIsA) {
      q.normal = -p.normal;
      std::swap(q.thisCollider, q.otherCollider);
    }
    col.contacts.push_back(q);
  }
  Hook hook = e.began ? HookOnCollisionEnter : HookOnCollisionExit;
  for (GameObject* go : receivers) {
    if (!go->activeInHierarchy()) continue;
    deliverHookOnce(go, hook, seen, [&](Component* c) {
      if (e.began)
        c->OnCollisionEnter(col);
      else
        c->OnCollisionExit(col);
    });
  }
}
}  // namespace

// Every event of one step reaches components here and nowhere else, so a shared way of delivering
// hooks can take this loop over whole.
void WorldImpl::deliverEvents() {
  std::vector<PendingEvent> events = std::move(pending_);
  pending_.clear();
  for (const PendingEvent& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b || a->destroyRequested() || b->destroyRequested()) continue;
    deliverSide(a, b, e, true);
    if ((a = e.a.get()) && (b = e.b.get())) deliverSide(b, a, e, false);
  }
}

}  // namespace engine::physics
