// Colliders in the world: each collider gets a record and a Bullet shape
// sized by its fields and its object's scale. A solid collider under a body
// (on the body's object or below it) is a child of that body's compound shape;
// a static solid and every trigger get a collision object of their own. Which
// body a collider belongs to is found by walking up its parents, and found
// again whenever a body or a collider comes or goes in that subtree.

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include "engine/debug.h"
#include "physics/bullet_world.h"
#include "physics/dynamics_world.h"

namespace engine::physics {

namespace {

// Bullet asks this of every new contact on a collision object flagged for it: a contact near a triangle's
// edge gets the normal the triangle pair shares, so a body rolling over the seam feels no step. The mesh
// is always the manifold's second body for a convex shape against triangles. Bullet turns the normal but
// leaves the point where the edge touched, ahead of or behind the bottom of a sphere; a rolling sphere's
// surface there moves into the ground, and the push that stops it throws the wheel up. So a sphere's
// contact moves to where the turned normal meets its surface.
bool smoothSeamContact(btManifoldPoint& cp, const btCollisionObjectWrapper* other, int, int,
                       const btCollisionObjectWrapper* mesh, int meshPart, int meshIndex) {
  const btVector3 was = cp.m_normalWorldOnB;
  btAdjustInternalEdgeContacts(cp, mesh, other, meshPart, meshIndex);
  const bool turned = was.dot(cp.m_normalWorldOnB) <= 0.99999f;
  if (!turned || other->getCollisionShape()->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return true;
  const auto* sphere = static_cast<const btSphereShape*>(other->getCollisionShape());
  const btVector3 n = cp.m_normalWorldOnB;
  cp.m_positionWorldOnA = other->getWorldTransform().getOrigin() - n * sphere->getRadius();
  cp.m_positionWorldOnB = cp.m_positionWorldOnA - n * cp.m_distance1;
  cp.m_localPointA = other->getWorldTransform().invXform(cp.m_positionWorldOnA);
  cp.m_localPointB = mesh->getWorldTransform().invXform(cp.m_positionWorldOnB);
  return true;
}

}  // namespace

// The nearest body wins, starting with the collider's own object. A Rigidbody without a record is
// passed over, so one further up can own the collider.
BodyRec* WorldImpl::resolveOwner(const Collider* c) const {
  for (const Transform* t = c->transform(); t; t = t->parent())
    for (auto& comp : t->gameObject()->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->rec_) return rb->rec_;
  return nullptr;
}

bool WorldImpl::buildShape(ColliderRec& r, bool forBody) {
  const Collider* c = r.collider;
  Vector3 s = r.params.scale;
  r.shape.reset();
  r.triangles.reset();
  r.edges.reset();
  const float tiny = 1e-4f;
  if (auto* b = dynamic_cast<const BoxCollider*>(c)) {
    btVector3 half(std::max(tiny, std::fabs(b->size.x) * s.x * 0.5f),
                   std::max(tiny, std::fabs(b->size.y) * s.y * 0.5f),
                   std::max(tiny, std::fabs(b->size.z) * s.z * 0.5f));
    r.shape = std::make_unique<btBoxShape>(half);
    r.volume = 8 * half.x() * half.y() * half.z();
  } else if (auto* sp = dynamic_cast<const SphereCollider*>(c)) {
    float rad = std::max(tiny, std::fabs(sp->radius) * std::max({s.x, s.y, s.z}));
    r.shape = std::make_unique<btSphereShape>(rad);
    r.volume = 4.18879f * rad * rad * rad;
  } else if (auto* k = dynamic_cast<const CapsuleCollider*>(c)) {
    int dir = std::clamp(k->direction, 0, 2);
    float axisScale = dir == 0 ? s.x : dir == 1 ? s.y : s.z;
    float radScale = dir == 0 ? std::max(s.y, s.z) : dir == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    float rad = std::max(tiny, std::fabs(k->radius) * radScale);
    float cyl = std::max(0.0f, std::fabs(k->height) * axisScale - 2 * rad);
    if (dir == 0)
      r.shape = std::make_unique<btCapsuleShapeX>(rad, cyl);
    else if (dir == 1)
      r.shape = std::make_unique<btCapsuleShape>(rad, cyl);
    else
      r.shape = std::make_unique<btCapsuleShapeZ>(rad, cyl);
    r.volume = 3.14159265f * rad * rad * cyl + 4.18879f * rad * rad * rad;
  } else if (auto* m = dynamic_cast<const MeshCollider*>(c)) {
    std::vector<Vector3> verts;
    std::vector<int> tris;
    m->geometry(verts, tris);
    if (verts.empty()) return false;
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (auto& v : verts) {
      v = Vector3::Scale(v, c->transform()->lossyScale());
      lo.setMin(bt(v));
      hi.setMax(bt(v));
    }
    btVector3 ext = hi - lo;
    r.volume = std::max(tiny, ext.x()) * std::max(tiny, ext.y()) * std::max(tiny, ext.z());
    if (m->convex || forBody || tris.empty()) {
      auto hull = std::make_unique<btConvexHullShape>();
      for (auto& v : verts) hull->addPoint(bt(v), false);
      hull->recalcLocalAabb();
      hull->setMargin(0.005f);
      r.shape = std::move(hull);
    } else {
      r.triangles = std::make_unique<btTriangleMesh>();
      for (size_t i = 0; i + 2 < tris.size(); i += 3)
        r.triangles->addTriangle(bt(verts[tris[i]]), bt(verts[tris[i + 1]]), bt(verts[tris[i + 2]]));
      auto shape = std::make_unique<btBvhTriangleMeshShape>(r.triangles.get(), true);
      if (m->smoothEdges) {
        r.edges = std::make_unique<btTriangleInfoMap>();
        btGenerateInternalEdgeInfo(shape.get(), r.edges.get());
      }
      r.shape = std::move(shape);
    }
  } else {
    return false;
  }
  r.shape->setUserPointer(&r);
  return true;
}

void WorldImpl::makeStandalone(ColliderRec& c) {
  dropStandalone(c);
  if (!buildShape(c, false)) return;
  btRigidBody::btRigidBodyConstructionInfo ci(0, nullptr, c.shape.get(), btVector3(0, 0, 0));
  ci.m_friction = kFriction;
  c.body = std::make_unique<btRigidBody>(ci);
  c.body->setWorldTransform(colliderPose(c.collider));
  c.body->setInterpolationWorldTransform(c.body->getWorldTransform());
  c.body->setUserPointer(&c);
  c.body->setUserIndex(kColliderObject);
  int flags = c.body->getCollisionFlags();
  if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (c.edges) {
    // Process-wide in Bullet; only collision objects carrying the flag reach it.
    gContactAddedCallback = smoothSeamContact;
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Contacts not yet touching are left to the next step: one a sphere finds ahead, on the corner of the
    // next triangle, points back at it and would brake it and throw it up.
    c.body->setContactProcessingThreshold(0);
  }
  bool kinematic = c.moving || c.owner;
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  c.body->setCollisionFlags(flags);
  world_->addRigidBody(c.body.get());
  if (kinematic) c.body->forceActivationState(DISABLE_DEACTIVATION);
}

void WorldImpl::dropStandalone(ColliderRec& c) {
  if (!c.body) return;
  // The world holds a plain pointer, so the body leaves it before being destroyed.
  world_->removeRigidBody(c.body.get());
  c.body.reset();
}

void WorldImpl::attach(ColliderRec& c) {
  watchDirty_ = true;
  // Owner, layer and trigger are settled first because the choice below depends on them. A solid
  // on a body is only listed here; the caller must then call rebuildBody.
  c.owner = resolveOwner(c.collider);
  // Keeps the value within 0 to 31 for later shifts: layer 33 becomes 1.
  c.layer = c.collider->gameObject()->layer & 31;
  c.trigger = c.collider->isTrigger;
  if (c.owner && !c.trigger) {
    auto& v = c.owner->solids;
    // Sorted by seq, so the order of solids does not depend on when each one was attached.
    v.insert(std::upper_bound(v.begin(), v.end(), &c, [](auto* a, auto* b) { return a->seq < b->seq; }), &c);
  } else {
    makeStandalone(c);
  }
}

// Clears the owner without rebuilding its compound, so callers that need the owner must save it
// first.
void WorldImpl::detach(ColliderRec& c) {
  watchDirty_ = true;
  if (c.owner) std::erase(c.owner->solids, &c);
  dropStandalone(c);
  c.owner = nullptr;
}

// A mesh with no geometry yet waits quietly for it (code fills it after AddComponent); wrong data is an
// error.
void reportBadMesh(const Collider* col) {
  auto* m = dynamic_cast<const MeshCollider*>(col);
  if (!m || (m->vertices.empty() && m->mesh.empty())) return;
  if (std::string err = m->validate(); !err.empty())
    Debug::LogError("MeshCollider on " + quoted(col->gameObject()) + ": " + err);
}

void WorldImpl::addCollider(Collider* col) {
  if (col->rec_) return;
  reportBadMesh(col);
  auto rec = std::make_unique<ColliderRec>();
  rec->collider = col;
  rec->ref = col;
  rec->id = col->GetInstanceID();
  rec->transform = col->transform();
  rec->object = col->gameObject();
  rec->kind = kindOf(col);
  rec->seq = ++seq_;
  rec->params = paramsOf(*rec);
  // Set after paramsOf, whose result would otherwise overwrite it.
  rec->params.scale = absScale(col->transform());
  rec->stamp = col->transform()->changeStamp();
  // The record lives on the heap, so this pointer stays valid when the vector grows.
  col->rec_ = rec.get();
  ColliderRec& c = *rec;
  colliders_.push_back(std::move(rec));
  watchDirty_ = true;
  attach(c);
  if (c.owner && !c.trigger) rebuildBody(*c.owner);
}

void WorldImpl::removeCollider(Collider* col) {
  ColliderRec* c = col->rec_;
  if (!c) return;
  BodyRec* owner = c->owner;
  bool solid = owner && !c->trigger;
  detach(*c);
  // The compound is rebuilt before the record is erased below, because the record owns the shape.
  if (solid) rebuildBody(*owner);
  forgetPairs(col->GetInstanceID());
  col->rec_ = nullptr;
  std::erase_if(colliders_, [c](auto& p) { return p.get() == c; });
  watchDirty_ = true;
}

// Re-resolves which body every collider under `root` belongs to (a body was added or removed).
void WorldImpl::reassignSubtree(GameObject* root) {
  std::vector<BodyRec*> dirty;
  for (auto& c : colliders_) {
    if (!c->collider->transform()->IsChildOf(root->transform())) continue;
    BodyRec* now = resolveOwner(c->collider);
    // Skips a collider whose owner is unchanged and which already has its place. One with neither
    // a body of its own nor a place among the solids is tried again.
    if (now == c->owner && (c->body || (c->owner && !c->trigger))) continue;
    if (c->owner && !c->trigger) dirty.push_back(c->owner);
    detach(*c);
    attach(*c);
    if (c->owner && !c->trigger) dirty.push_back(c->owner);
  }
  // Both old and new owners are collected, and each is rebuilt once after the loop. Sorting by seq
  // instead of by address keeps the rebuild order repeatable and puts duplicates side by side for
  // unique.
  std::sort(dirty.begin(), dirty.end(), [](auto* a, auto* b) { return a->seq < b->seq; });
  dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
  for (BodyRec* b : dirty) rebuildBody(*b);
}

}  // namespace engine::physics
