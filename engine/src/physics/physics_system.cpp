// The physics world on Bullet: records for bodies, colliders, joints and
// wheels; the per-step sync of transforms into Bullet, the one Bullet step, the
// write-back of poses, and contact / trigger events read from the manifolds.
//
// Sections: settings · Bullet glue (filter, world) · PhysicsSystem · records
// (add / remove, ownership, shapes, bodies) · joints · layers · step (sync in,
// wheels, springs, write-back) · events · ray casts

#include "physics/physics_system.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <functional>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/reflection.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "physics/bullet_world.h"

namespace engine {
namespace physics {

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

void GlobalSettings::reset() {
  collides.fill(~0u);
  gravity = {0, -9.81f, 0};
  solverIterations = 6;
  queriesHitTriggers = true;
}

bool GlobalSettings::bitsCollide(uint32_t a, uint32_t b) const {
  while (a) {
    int l = __builtin_ctz(a);
    if (collides[l] & b) return true;
    a &= a - 1;
  }
  return false;
}

GlobalSettings& settings() {
  static GlobalSettings s = [] {
    GlobalSettings g;
    g.reset();
    return g;
  }();
  return s;
}

namespace {

WorldImpl* g_world = nullptr;

// Bullet multiplies the two frictions of a contact; this value gives the
// classic engines' default of 0.6 for two default materials.
constexpr float kFriction = 0.7745967f;
// A solid pair that touched stays touching while its nearest point is within
// this gap, so the solver's tiny bounces at rest do not flicker the events.
constexpr float kContactSlop = 0.01f;

btTransform poseOf(const Transform* t) { return btTransform(bt(t->rotation()), bt(t->position())); }
btTransform colliderPose(const Collider* c) {
  const Transform* t = c->transform();
  return btTransform(bt(t->rotation()), bt(t->TransformPoint(c->center)));
}
std::string quoted(const GameObject* go) { return "\"" + go->name + "\""; }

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

bool sameTransform(const btTransform& a, const btTransform& b) {
  const float eps = 1e-5f;
  if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
  for (int i = 0; i < 3; ++i)
    if ((a.getBasis()[i] - b.getBasis()[i]).length2() > eps * eps) return false;
  return true;
}

}  // namespace

WorldImpl* currentWorld() { return g_world; }

// ---------------------------------------------------------------------------
// Bullet glue: velocities are filtered by the frozen axes and the angular
// speed clamped just before Bullet integrates poses, so directly set
// velocities obey the constraints too.
// ---------------------------------------------------------------------------

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void integrateTransforms(btScalar timeStep) override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* body = m_nonStaticRigidBodies[i];
      if (body->getUserIndex() != kBodyObject || !body->isActive() || body->isStaticOrKinematicObject()) continue;
      auto* rec = static_cast<BodyRec*>(body->getUserPointer());
      body->setLinearVelocity(body->getLinearVelocity() * rec->linFactor);
      btVector3 w = body->getAngularVelocity() * rec->angFactor;
      float maxW = rec->maxAngularVelocity;
      float len2 = w.length2();
      if (len2 > maxW * maxW) w *= maxW / std::sqrt(len2);
      body->setAngularVelocity(w);
    }
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
  }

  // Bullet gives a kinematic object the velocity of its last move over one step. Pieces are moved
  // by code once per frame (tweens, carriers), and frames and steps do not line up, so that reads
  // 0, 1 or 2 frames of motion as one step's; and a piece set to a new place in one go reads as a
  // huge speed that flings whatever it touches. Here a move is divided by the game time since the
  // frame of the previous step, a still frame reads as rest, the second step of one frame keeps
  // the velocity, and a move faster than kMaxCarrySpeed is a jump that carries nothing.
  void saveKinematicState(btScalar timeStep) override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
      if (!body || !body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
      const btTransform& from = body->getInterpolationWorldTransform();
      const btTransform& to = body->getWorldTransform();
      btVector3 lin(0, 0, 0), ang(0, 0, 0);
      bool* jumped = nullptr;
      if (body->getUserIndex() == kBodyObject) jumped = &static_cast<BodyRec*>(body->getUserPointer())->jumped;
      if (body->getUserIndex() == kColliderObject) jumped = &static_cast<ColliderRec*>(body->getUserPointer())->jumped;
      if (jumped && *jumped) {
        *jumped = false;  // a frame's jump: nothing is carried
      } else if (!sameTransform(from, to)) {
        btTransformUtil::calculateVelocity(from, to, static_cast<btScalar>(moveTime > 0 ? moveTime : timeStep), lin,
                                           ang);
        if (!finite(lin) || !finite(ang) || tooFast(lin, ang, body)) lin = ang = btVector3(0, 0, 0);
      } else if (!newFrame) {
        lin = body->getLinearVelocity();
        ang = body->getAngularVelocity();
      }
      body->setLinearVelocity(lin);
      body->setAngularVelocity(ang);
      body->setInterpolationLinearVelocity(lin);
      body->setInterpolationAngularVelocity(ang);
      body->setInterpolationWorldTransform(to);
    }
  }

 public:
  /// True when a move at these velocities (m/s, rad/s) is faster than any carrying motion.
  static bool tooFast(const btVector3& lin, const btVector3& ang, const btCollisionObject* o) {
    btVector3 lo, hi;
    o->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    float reach = 0.5f * (hi - lo).length();  // the farthest a point of the shape is from its centre
    return lin.length() > kMaxCarrySpeed || ang.length() * reach > kMaxCarrySpeed;
  }
  static constexpr float kMaxCarrySpeed = 30;  // m/s: the fastest move that still carries what it touches
  double moveTime = 0;                         // s of game time the moves of this step took (0: one step)
  bool newFrame = true;                        // this step is the first of its frame
};

WorldImpl::WorldImpl() {
  settings().reset();
  if (Settings::Has("physics.solverIterations"))
    settings().solverIterations = std::max(1, Settings::GetInt("physics.solverIterations"));
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  // Bullet's default pairs a sphere with a box by its general convex test, whose tolerance grows with
  // the larger shape: on a track slab tens of metres long it misses contacts at random steps, and a
  // wheel sinks a tenth of a metre into the ground. The exact sphere-box test has no such limit.
  sphereBox_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
  boxSphere_ = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
  boxSphere_->m_swapped = true;
  dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBox_.get());
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSphere_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  filter_ = std::make_unique<LayerFilter>(this);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(bt(settings().gravity));
  world_->setForceUpdateAllAabbs(false);
  world_->getSolverInfo().m_numIterations = settings().solverIterations;
  gCompoundChildShapePairCallback = childPairAllowed;
  gCompoundCompoundChildShapePairCallback = childPairAllowed;
  g_world = this;
}

WorldImpl::~WorldImpl() {
  // Components outliving the system must not reach into freed records.
  for (auto& j : joints_) {
    dropConstraint(*j);
    j->joint->rec_ = nullptr;
  }
  for (auto& w : wheels_) w->wheel->rec_ = nullptr;
  for (auto& c : colliders_) {
    dropStandalone(*c);
    c->collider->rec_ = nullptr;
  }
  for (auto& b : bodies_) {
    removeBodyFromWorld(*b);
    b->rb->rec_ = nullptr;
  }
  if (g_world == this) g_world = nullptr;
  gCompoundChildShapePairCallback = nullptr;
  gCompoundCompoundChildShapePairCallback = nullptr;
}

btDiscreteDynamicsWorld& WorldImpl::world() { return *world_; }

// ---------------------------------------------------------------------------
// Records: ownership and shapes
// ---------------------------------------------------------------------------

BodyRec* WorldImpl::resolveOwner(const Collider* c) const {
  for (const Transform* t = c->transform(); t; t = t->parent())
    for (auto& comp : t->gameObject()->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->rec_) return rb->rec_;
  return nullptr;
}

namespace {
ShapeKind kindOf(const Collider* c) {
  if (dynamic_cast<const BoxCollider*>(c)) return ShapeKind::Box;
  if (dynamic_cast<const SphereCollider*>(c)) return ShapeKind::Sphere;
  if (dynamic_cast<const CapsuleCollider*>(c)) return ShapeKind::Capsule;
  if (dynamic_cast<const MeshCollider*>(c)) return ShapeKind::Mesh;
  return ShapeKind::Other;
}
// Read every step for every collider, so it goes by the kind found once instead of casting.
ShapeParams paramsOf(const Collider* c, ShapeKind kind) {
  ShapeParams p;
  p.center = c->center;
  p.trigger = c->isTrigger;
  switch (kind) {
    case ShapeKind::Box:
      p.a = static_cast<const BoxCollider*>(c)->size;
      break;
    case ShapeKind::Sphere:
      p.b = static_cast<const SphereCollider*>(c)->radius;
      break;
    case ShapeKind::Capsule: {
      auto* k = static_cast<const CapsuleCollider*>(c);
      p.b = k->radius;
      p.a = {k->height, 0, 0};
      p.dir = k->direction;
      break;
    }
    case ShapeKind::Mesh: {
      auto* m = static_cast<const MeshCollider*>(c);
      p.convex = m->convex;
      p.count = m->vertices.size() * 7919 + m->triangles.size() + std::hash<std::string>{}(m->mesh);
      break;
    }
    case ShapeKind::Other:
      break;
  }
  return p;
}
ShapeParams paramsOf(const ColliderRec& r) { return paramsOf(r.collider, r.kind); }
Vector3 absScale(const Transform* t) {
  Vector3 s = t->lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
}  // namespace

bool WorldImpl::buildShape(ColliderRec& r, bool forBody) {
  const Collider* c = r.collider;
  Vector3 s = r.params.scale;
  r.shape.reset();
  r.triangles.reset();
  const float tiny = 1e-4f;
  if (auto* b = dynamic_cast<const BoxCollider*>(c)) {
    btVector3 half(std::max(tiny, std::fabs(b->size.x) * s.x * 0.5f), std::max(tiny, std::fabs(b->size.y) * s.y * 0.5f),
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
      r.shape = std::make_unique<btBvhTriangleMeshShape>(r.triangles.get(), true);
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
  bool kinematic = c.moving || c.owner;
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  c.body->setCollisionFlags(flags);
  world_->addRigidBody(c.body.get());
  if (kinematic) c.body->forceActivationState(DISABLE_DEACTIVATION);
}

void WorldImpl::dropStandalone(ColliderRec& c) {
  if (!c.body) return;
  world_->removeRigidBody(c.body.get());
  c.body.reset();
}

void WorldImpl::attach(ColliderRec& c) {
  watchDirty_ = true;
  c.owner = resolveOwner(c.collider);
  c.layer = c.collider->gameObject()->layer & 31;
  c.trigger = c.collider->isTrigger;
  if (c.owner && !c.trigger) {
    auto& v = c.owner->solids;
    v.insert(std::upper_bound(v.begin(), v.end(), &c, [](auto* a, auto* b) { return a->seq < b->seq; }), &c);
  } else {
    makeStandalone(c);
  }
}

void WorldImpl::detach(ColliderRec& c) {
  watchDirty_ = true;
  if (c.owner) std::erase(c.owner->solids, &c);
  dropStandalone(c);
  c.owner = nullptr;
}

namespace {
// A mesh with no geometry yet waits quietly for it (code fills it after AddComponent); wrong data is an error.
void reportBadMesh(const Collider* col) {
  auto* m = dynamic_cast<const MeshCollider*>(col);
  if (!m || (m->vertices.empty() && m->mesh.empty())) return;
  if (std::string err = m->validate(); !err.empty())
    Debug::LogError("MeshCollider on " + quoted(col->gameObject()) + ": " + err);
}
}  // namespace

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
  rec->params.scale = absScale(col->transform());
  rec->stamp = col->transform()->changeStamp();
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
    if (now == c->owner && (c->body || (c->owner && !c->trigger))) continue;
    if (c->owner && !c->trigger) dirty.push_back(c->owner);
    detach(*c);
    attach(*c);
    if (c->owner && !c->trigger) dirty.push_back(c->owner);
  }
  std::sort(dirty.begin(), dirty.end(), [](auto* a, auto* b) { return a->seq < b->seq; });
  dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
  for (BodyRec* b : dirty) rebuildBody(*b);
}

// ---------------------------------------------------------------------------
// Bodies
// ---------------------------------------------------------------------------

btTransform WorldImpl::bodyObjectPose(const BodyRec& b) const {
  return b.body->getCenterOfMassTransform() * btTransform(btQuaternion::getIdentity(), -b.com);
}

void WorldImpl::rebuildBody(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  watchDirty_ = true;  // the solids' records are re-read below
  // Collision algorithms of the old shapes go first: the shapes are rebuilt below.
  if (btBroadphaseProxy* proxy = b.body->getBroadphaseHandle())
    world_->getPairCache()->cleanProxyFromPairs(proxy, dispatcher_.get());
  btTransform objPose = poseOf(rb.transform());
  btTransform inv = objPose.inverse();
  const btVector3 oldCom = b.com;
  float totalVolume = 0;
  btVector3 weighted(0, 0, 0);
  for (ColliderRec* s : b.solids) {
    s->params = paramsOf(*s);
    s->params.scale = absScale(s->collider->transform());
    s->stamp = s->collider->transform()->changeStamp();
    s->layer = s->collider->gameObject()->layer & 31;
    if (!buildShape(*s, true)) continue;
    s->rel = inv * colliderPose(s->collider);
    totalVolume += s->volume;
    weighted += s->rel.getOrigin() * s->volume;
  }
  if (b.autoCom) {
    b.com = totalVolume > 0 ? weighted / totalVolume : btVector3(0, 0, 0);
    rb.centerOfMass = ev(b.com);
  } else {
    b.com = bt(rb.centerOfMass);
  }
  b.appliedCom = rb.centerOfMass;
  // Joint frames are kept relative to the centre of mass: a collider joining or leaving the body
  // after its joints were tied must not drag the joint point along with the centre.
  if (b.com != oldCom) shiftJointFrames(b, oldCom - b.com);

  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
  btVector3 inertia(0, 0, 0);
  uint32_t bits = 0;
  for (ColliderRec* s : b.solids) {
    if (!s->shape) continue;
    btTransform child(s->rel.getBasis(), s->rel.getOrigin() - b.com);
    compound->addChildShape(child, s->shape.get());
    bits |= 1u << s->layer;
    float share = s->volume / totalVolume;
    btVector3 local;
    s->shape->calculateLocalInertia(share, local);
    const btMatrix3x3& R = child.getBasis();
    const btVector3& d = child.getOrigin();
    for (int i = 0; i < 3; ++i)
      inertia[i] += R[i][0] * R[i][0] * local[0] + R[i][1] * R[i][1] * local[1] + R[i][2] * R[i][2] * local[2];
    inertia += share * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                 d.x() * d.x() + d.y() * d.y());
  }
  if (compound->getNumChildShapes() == 0) inertia = btVector3(0.1f, 0.1f, 0.1f);
  b.unitInertia = inertia;
  b.layerBits = bits ? bits : 1u << (rb.gameObject()->layer & 31);

  // A lone collider at the centre of mass, unrotated, is used as it is: Bullet's compound
  // algorithms cost a good share of a step for nothing in that case.
  btCollisionShape* use = compound.get();
  if (compound->getNumChildShapes() == 1) {
    const btTransform& only = compound->getChildTransform(0);
    if (only.getOrigin().length2() < 1e-12f && sameTransform(only, btTransform::getIdentity()))
      use = compound->getChildShape(0);
  }
  b.body->setCollisionShape(use);
  b.compound = std::move(compound);
  float m = b.kinematic ? 0 : b.mass;
  b.body->setMassProps(m, b.unitInertia * m);
  b.body->updateInertiaTensor();
  b.body->setCenterOfMassTransform(objPose * btTransform(btQuaternion::getIdentity(), b.com));
  if (b.body->getBroadphaseHandle()) world_->updateSingleAabb(b.body.get());
  b.stamp = rb.transform()->changeStamp();
}

void WorldImpl::addBodyToWorld(BodyRec& b) {
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  int flags = b.body->getCollisionFlags();
  if (b.kinematic)
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  else
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
  b.body->setCollisionFlags(flags);
  float m = b.kinematic ? 0 : b.mass;
  b.body->setMassProps(m, b.unitInertia * m);
  b.body->updateInertiaTensor();
  world_->addRigidBody(b.body.get());
  b.body->setGravity(b.useGravity && !b.kinematic ? bt(settings().gravity) : btVector3(0, 0, 0));
  if (b.kinematic)
    b.body->forceActivationState(DISABLE_DEACTIVATION);
  else
    b.body->forceActivationState(ACTIVE_TAG);
  b.body->activate(true);
}

void WorldImpl::removeBodyFromWorld(BodyRec& b) {
  if (b.body && b.body->isInWorld()) world_->removeRigidBody(b.body.get());
}

void WorldImpl::addBody(Rigidbody* rb) {
  if (rb->rec_) return;
  if (!(rb->mass > 0) || !std::isfinite(rb->mass)) {
    Debug::LogError("Rigidbody on " + quoted(rb->gameObject()) + ": field \"mass\" must be positive, got " +
                    std::to_string(rb->mass));
    return;
  }
  auto rec = std::make_unique<BodyRec>();
  BodyRec& b = *rec;
  b.rb = rb;
  b.seq = ++seq_;
  b.mass = rb->mass;
  b.kinematic = rb->isKinematic;
  b.useGravity = rb->useGravity;
  b.autoCom = rb->automaticCenterOfMass && rb->centerOfMass == Vector3{};
  rb->automaticCenterOfMass = b.autoCom;
  b.compound = std::make_unique<btCompoundShape>(true, 0);
  btRigidBody::btRigidBodyConstructionInfo ci(b.mass, nullptr, b.compound.get(), btVector3(0.1f, 0.1f, 0.1f));
  ci.m_friction = kFriction;
  b.body = std::make_unique<btRigidBody>(ci);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(kBodyObject);
  b.body->setSleepingThresholds(0.05f, 0.05f);
  b.constraints = ~rb->constraints;  // forces the first sync to apply them
  b.drag = b.angularDrag = -1;
  rb->rec_ = &b;
  bodies_.push_back(std::move(rec));
  rebuildBody(b);
  addBodyToWorld(b);
  syncSettings(b);
  reassignSubtree(rb->gameObject());
  depthDirty_ = true;
}

void WorldImpl::removeBody(Rigidbody* rb) {
  BodyRec* b = rb->rec_;
  if (!b) return;
  dropConstraintsOf(*b);
  removeBodyFromWorld(*b);
  std::vector<ColliderRec*> owned;
  for (auto& c : colliders_)
    if (c->owner == b) owned.push_back(c.get());
  for (ColliderRec* c : owned) detach(*c);
  rb->rec_ = nullptr;
  std::erase_if(byDepth_, [b](BodyRec* p) { return p == b; });
  std::erase_if(bodies_, [b](auto& p) { return p.get() == b; });
  std::vector<BodyRec*> dirty;
  for (ColliderRec* c : owned) {
    attach(*c);
    if (c->owner && !c->trigger) dirty.push_back(c->owner);
  }
  std::sort(dirty.begin(), dirty.end());
  dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
  for (BodyRec* d : dirty) rebuildBody(*d);
  for (auto& w : wheels_) w->grounded = false;
}

void WorldImpl::syncSettings(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  b.maxAngularVelocity = std::max(0.0f, rb.maxAngularVelocity);
  bool massDirty = false;
  if (rb.mass != b.mass) {
    if (!(rb.mass > 0) || !std::isfinite(rb.mass)) {
      Debug::LogWarning("Rigidbody on " + quoted(rb.gameObject()) + ": refused mass " + std::to_string(rb.mass) +
                        " (must be positive)");
      rb.mass = b.mass;
    } else {
      b.mass = rb.mass;
      massDirty = true;
    }
  }
  if (rb.isKinematic != b.kinematic) {
    removeBodyFromWorld(b);
    b.kinematic = rb.isKinematic;
    if (b.kinematic) {
      b.body->setLinearVelocity(btVector3(0, 0, 0));
      b.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    addBodyToWorld(b);
    massDirty = false;
  }
  if (massDirty) {
    float m = b.kinematic ? 0 : b.mass;
    b.body->setMassProps(m, b.unitInertia * m);
    b.body->updateInertiaTensor();
    b.body->activate(true);
  }
  if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || b.dampDt != lastDt_) {
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.dampDt = lastDt_;
    // Bullet scales v by (1 − d)^Δt; this d gives v / (1 + drag·Δt) per step.
    auto damping = [dt = lastDt_](float drag) {
      if (!(drag > 0) || !(dt > 0)) return 0.0f;
      return static_cast<float>(1.0 - std::pow(1.0 + drag * dt, -1.0 / dt));
    };
    b.body->setDamping(damping(b.drag), damping(b.angularDrag));
  }
  if (rb.rollingFriction != b.rollingFriction) {
    b.rollingFriction = rb.rollingFriction;
    // Bullet combines a pair as this body's rolling friction × the other's friction.
    b.body->setRollingFriction(std::max(0.0f, b.rollingFriction) / kFriction);
    b.body->activate(true);
  }
  if (rb.useGravity != b.useGravity) {
    b.useGravity = rb.useGravity;
    b.body->setGravity(b.useGravity && !b.kinematic ? bt(settings().gravity) : btVector3(0, 0, 0));
    b.body->activate(true);
  }
  if (rb.constraints != b.constraints) {
    b.constraints = rb.constraints;
    int k = b.constraints;
    using namespace RigidbodyConstraints;
    b.linFactor = btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1, k & FreezePositionZ ? 0 : 1);
    b.angFactor = btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1, k & FreezeRotationZ ? 0 : 1);
    b.body->setLinearFactor(b.linFactor);
    b.body->setAngularFactor(b.angFactor);
    b.body->setLinearVelocity(b.body->getLinearVelocity() * b.linFactor);
    b.body->setAngularVelocity(b.body->getAngularVelocity() * b.angFactor);
    b.body->activate(true);
  }
  if (rb.automaticCenterOfMass != b.autoCom || rb.centerOfMass != b.appliedCom) {
    if (rb.centerOfMass != b.appliedCom) rb.automaticCenterOfMass = false;
    if (!rb.centerOfMass.isFinite()) {
      Debug::LogWarning("Rigidbody on " + quoted(rb.gameObject()) + ": refused a non-finite centre of mass");
      rb.centerOfMass = b.appliedCom;
    }
    b.autoCom = rb.automaticCenterOfMass;
    btVector3 lin = b.body->getLinearVelocity(), ang = b.body->getAngularVelocity();
    rebuildBody(b);
    b.body->setLinearVelocity(lin);
    b.body->setAngularVelocity(ang);
  }
}

void WorldImpl::sortBodies() {
  byDepth_.clear();
  for (auto& b : bodies_) {
    int d = 0;
    for (Transform* t = b->rb->transform()->parent(); t; t = t->parent()) ++d;
    b->depth = d;
    byDepth_.push_back(b.get());
  }
  std::stable_sort(byDepth_.begin(), byDepth_.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
  depthDirty_ = false;
}

// ---------------------------------------------------------------------------
// Joints
// ---------------------------------------------------------------------------

void WorldImpl::addJoint(Joint* j) {
  if (j->rec_) return;
  auto rec = std::make_unique<JointRec>();
  rec->joint = j;
  j->rec_ = rec.get();
  if (!j->GetComponent<Rigidbody>())
    Debug::LogError(std::string(dynamic_cast<HingeJoint*>(j) ? "HingeJoint" : "FixedJoint") + " on " +
                    quoted(j->gameObject()) + " needs a Rigidbody on the same object");
  createConstraint(*rec);
  joints_.push_back(std::move(rec));
}

void WorldImpl::removeJoint(Joint* j) {
  JointRec* r = j->rec_;
  if (!r) return;
  dropConstraint(*r);
  j->rec_ = nullptr;
  std::erase_if(joints_, [r](auto& p) { return p.get() == r; });
}

void WorldImpl::createConstraint(JointRec& r) {
  Joint* j = r.joint;
  Rigidbody* own = j->GetComponent<Rigidbody>();
  if (!own || !own->rec_) return;
  Rigidbody* other = j->connectedBody.get();
  if (other && !other->rec_) return;
  if (other == own) return;
  BodyRec& a = *own->rec_;
  Transform* t = j->transform();
  btVector3 anchor = bt(t->TransformPoint(j->anchor));
  Vector3 axis = (t->rotation() * j->axis).normalized();
  if (axis == Vector3{}) axis = t->right();
  btVector3 z = bt(axis), x, y;
  btPlaneSpace1(z, x, y);
  btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
  btTransform frame(basis, anchor);
  btTransform inA = a.body->getCenterOfMassTransform().inverse() * frame;
  btTransform inB = other ? other->rec_->body->getCenterOfMassTransform().inverse() * frame : frame;
  btRigidBody& rbB = other ? *other->rec_->body : btTypedConstraint::getFixedBody();
  if (dynamic_cast<HingeJoint*>(j)) {
    r.constraint = std::make_unique<btHingeConstraint>(*a.body, rbB, inA, inB);
  } else {
    r.constraint = std::make_unique<btFixedConstraint>(*a.body, rbB, inA, inB);
  }
  r.own = &a;
  r.other = other ? other->rec_ : nullptr;
  r.connected = j->connectedBody.handle();
  r.anchor = j->anchor;
  r.axis = j->axis;
  r.axisInOwn = inA.getBasis().getColumn(2);
  r.constraint->setOverrideNumSolverIterations(j->solverIterations > 0 ? j->solverIterations : -1);
  world_->addConstraint(r.constraint.get(), true);
  a.body->activate(true);
  if (r.other) r.other->body->activate(true);
}

void WorldImpl::dropConstraint(JointRec& r) {
  if (!r.constraint) return;
  world_->removeConstraint(r.constraint.get());
  if (r.own) r.own->body->activate(true);
  if (r.other) r.other->body->activate(true);
  r.constraint.reset();
  r.own = r.other = nullptr;
}

void WorldImpl::shiftJointFrames(BodyRec& b, const btVector3& delta) {
  for (auto& j : joints_) {
    if (!j->constraint || (j->own != &b && j->other != &b)) continue;
    auto shift = [&](auto* c) {
      btTransform a = c->getFrameOffsetA(), o = c->getFrameOffsetB();
      if (j->own == &b) a.getOrigin() += delta;
      if (j->other == &b) o.getOrigin() += delta;
      c->setFrames(a, o);
    };
    if (auto* h = dynamic_cast<btHingeConstraint*>(j->constraint.get()))
      shift(h);
    else if (auto* f = dynamic_cast<btGeneric6DofSpring2Constraint*>(j->constraint.get()))
      shift(f);
  }
}

void WorldImpl::dropConstraintsOf(BodyRec& b) {
  for (auto& j : joints_)
    if (j->own == &b || j->other == &b) dropConstraint(*j);
}

void WorldImpl::stepJointSprings() {
  for (auto& r : joints_) {
    Joint* j = r->joint;
    if (r->constraint && (j->connectedBody.handle() != r->connected || j->anchor != r->anchor || j->axis != r->axis))
      dropConstraint(*r);  // re-tied from the current poses
    if (!r->constraint) {
      createConstraint(*r);
      if (!r->constraint) continue;
    }
    const int iterations = j->solverIterations > 0 ? j->solverIterations : -1;
    if (r->constraint->getOverrideNumSolverIterations() != iterations)
      r->constraint->setOverrideNumSolverIterations(iterations);
    auto* h = dynamic_cast<HingeJoint*>(r->joint);
    if (!h) continue;
    auto* hinge = static_cast<btHingeConstraint*>(r->constraint.get());
    // Bullet measures the connected body against this one; the joint's angle is the other way round.
    if (h->useLimits)
      hinge->setLimit(-h->limitMax * Mathf::Deg2Rad, -h->limitMin * Mathf::Deg2Rad);
    else
      hinge->setLimit(1, -1);  // lower above upper: free
    hinge->enableAngularMotor(h->useMotor, -h->motorTargetVelocity * Mathf::Deg2Rad, h->motorForce * lastDt_);
    if (h->useSpring) {
      // Implicit (backward Euler) spring-damper on the relative turning about the axis: an
      // explicit torque overshoots and diverges once k·Δt² exceeds the parts' inertia.
      btRigidBody* a = r->own->body.get();
      btRigidBody* o = r->other ? r->other->body.get() : nullptr;
      btVector3 axis = a->getWorldTransform().getBasis() * r->axisInOwn;
      float invI = axis.dot(a->getInvInertiaTensorWorld() * axis) +
                   (o ? axis.dot(o->getInvInertiaTensorWorld() * axis) : 0.0f);
      if (invI > 0 && lastDt_ > 0) {
        const float dt = lastDt_;
        float k = std::max(0.0f, h->springStrength), c = std::max(0.0f, h->springDamper);
        // The joint's angle grows as the own body turns negatively about the axis.
        float rate = -(a->getAngularVelocity() - (o ? o->getAngularVelocity() : btVector3(0, 0, 0))).dot(axis);
        float x = -hinge->getHingeAngle() - h->springTargetPosition * Mathf::Deg2Rad;
        float rateNext = (rate - dt * k * x * invI) / (1 + dt * c * invI + dt * dt * k * invI);
        btVector3 impulse = axis * (-(rateNext - rate) / invI);
        a->applyTorqueImpulse(impulse);
        if (o) o->applyTorqueImpulse(-impulse);
        a->activate();
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Wheels: a ray down the suspension, a spring, and tyre forces limited by
// friction × load. The tyre force is what brings the tyre's rolling speed and
// the ground speed together within one step, shared between wheel spin and body.
// ---------------------------------------------------------------------------

void WorldImpl::addWheel(WheelCollider* w) {
  if (w->rec_) return;
  auto rec = std::make_unique<WheelRec>();
  rec->wheel = w;
  w->rec_ = rec.get();
  wheels_.push_back(std::move(rec));
}

void WorldImpl::removeWheel(WheelCollider* w) {
  WheelRec* r = w->rec_;
  if (!r) return;
  w->rec_ = nullptr;
  std::erase_if(wheels_, [r](auto& p) { return p.get() == r; });
}

void WorldImpl::stepWheels(float dt) {
  if (wheels_.empty()) return;
  std::map<BodyRec*, int> perBody;
  std::vector<BodyRec*> owners;
  for (auto& w : wheels_) {
    BodyRec* owner = nullptr;
    for (Transform* t = w->wheel->transform(); t && !owner; t = t->parent())
      if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->rec_) owner = rb->rec_;
    owners.push_back(owner);
    if (owner) ++perBody[owner];
  }
  for (size_t i = 0; i < wheels_.size(); ++i) {
    WheelRec& r = *wheels_[i];
    WheelCollider& w = *r.wheel;
    BodyRec* b = owners[i];
    Transform* t = w.transform();
    Vector3 up = t->up();
    Vector3 origin = t->TransformPoint(w.center);
    float radius = std::max(1e-3f, w.radius);
    float travel = std::max(0.0f, w.suspensionDistance);
    float inertia = std::max(1e-3f, 0.5f * w.mass * radius * radius);
    float motor = std::isfinite(w.motorTorque) ? w.motorTorque : 0;
    float brake = std::isfinite(w.brakeTorque) ? std::max(0.0f, w.brakeTorque) : 0;
    r.omega += motor / inertia * dt;
    float brakeDw = brake / inertia * dt;
    r.omega = std::fabs(r.omega) <= brakeDw ? 0 : r.omega - std::copysign(brakeDw, r.omega);
    r.grounded = false;
    r.hit = {};
    r.wheelPos = origin - up * travel;
    RaycastHit ground;
    if (!b || b->kinematic ||
        !raycast(origin, -up, travel + radius, static_cast<int>(settings().collides[t->gameObject()->layer & 31]),
                 ground, b, false))
      continue;
    btRigidBody& body = *b->body;
    Vector3 n = ground.normal;
    Vector3 p = ground.point;
    float compression = travel + radius - ground.distance;
    btVector3 rel = bt(p) - body.getCenterOfMassPosition();
    Vector3 v = ev(body.getVelocityInLocalPoint(rel));
    Rigidbody* groundBody = ground.rigidbody;
    if (groundBody && groundBody->rec_) {
      btRigidBody& gb = *groundBody->rec_->body;
      v -= ev(gb.getVelocityInLocalPoint(bt(p) - gb.getCenterOfMassPosition()));
    }
    float compressionSpeed = -Vector3::Dot(v, up);
    float load = std::max(0.0f, w.suspensionSpring * (compression - w.targetPosition * travel) +
                                    w.suspensionDamper * compressionSpeed);
    Quaternion steer = t->rotation() * Quaternion::AngleAxis(w.steerAngle, Vector3::up());
    Vector3 fwd = steer * Vector3::forward();
    fwd = (fwd - n * Vector3::Dot(fwd, n)).normalized();
    Vector3 side = Vector3::Cross(n, fwd).normalized();
    float vLong = Vector3::Dot(v, fwd), vLat = Vector3::Dot(v, side);
    // The body's effective mass at the contact, shared by its wheels; each step removes half of the
    // slip, as removing all of it at every wheel at once over-corrects the body's roll and pitch.
    float wheelsOnBody = static_cast<float>(perBody[b]);
    auto bodyMassAlong = [&](Vector3 d) {
      return 0.5f / (body.computeImpulseDenominator(bt(p), bt(d)) * wheelsOnBody);
    };
    float effMass = 1.0f / (1.0f / bodyMassAlong(fwd) + radius * radius / inertia);
    float slip = r.omega * radius - vLong;
    float maxLong = std::max(0.0f, w.forwardFriction) * load;
    float fLong = std::clamp(slip * effMass / dt, -maxLong, maxLong);
    r.omega -= fLong * radius / inertia * dt;
    float maxLat = std::max(0.0f, w.sidewaysFriction) * load;
    float fLat = std::clamp(-vLat * bodyMassAlong(side) / dt, -maxLat, maxLat);
    Vector3 force = n * load + fwd * fLong + side * fLat;
    if (force.isFinite()) {
      body.applyForce(bt(force), rel);
      body.activate();
      if (groundBody && groundBody->rec_ && !groundBody->rec_->kinematic) {
        btRigidBody& gb = *groundBody->rec_->body;
        gb.applyForce(bt(-force), bt(p) - gb.getCenterOfMassPosition());
        gb.activate();
      }
    }
    r.grounded = true;
    r.wheelPos = origin - up * (ground.distance - radius);
    r.hit.point = p;
    r.hit.normal = n;
    r.hit.forwardDir = fwd;
    r.hit.sidewaysDir = side;
    r.hit.force = load;
    r.hit.forwardSlip = slip;
    r.hit.sidewaysSlip = vLat;
    r.hit.collider = ground.collider;
  }
}

// ---------------------------------------------------------------------------
// Layers: a broadphase filter on the 32 × 32 matrix. A change removes the pairs
// it forbids and adds the pairs it allows (with their AABBs overlapping), so
// resting pairs keep their contact data.
// ---------------------------------------------------------------------------

namespace {
struct ObjInfo {
  const BodyRec* body = nullptr;  // owning body (the body itself, or a trigger's body)
  bool isBody = false;
  bool trigger = false;
  uint32_t bits = 1;
};
ObjInfo infoOf(const btCollisionObject* o) {
  ObjInfo i;
  if (o->getUserIndex() == kBodyObject) {
    i.body = static_cast<const BodyRec*>(o->getUserPointer());
    i.isBody = true;
    i.bits = i.body->layerBits;
  } else if (o->getUserIndex() == kColliderObject) {
    auto* c = static_cast<const ColliderRec*>(o->getUserPointer());
    i.body = c->owner;
    i.trigger = c->trigger;
    i.bits = 1u << c->layer;
  }
  return i;
}
}  // namespace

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

void WorldImpl::gravityChanged() {
  world_->setGravity(bt(settings().gravity));
  for (auto& b : bodies_) {
    b->body->setGravity(b->useGravity && !b->kinematic ? bt(settings().gravity) : btVector3(0, 0, 0));
    if (!b->kinematic) b->body->activate(true);
  }
}

void WorldImpl::solverIterationsChanged() { world_->getSolverInfo().m_numIterations = settings().solverIterations; }

// ---------------------------------------------------------------------------
// The step
// ---------------------------------------------------------------------------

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
      Debug::LogWarning("Rigidbody on " + quoted(t->gameObject()) + ": refused a non-finite position or rotation");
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
      Debug::LogWarning("Rigidbody on " + quoted(t->gameObject()) + ": simulation diverged; body reset to its transform");
      b->body->setCenterOfMassTransform(poseOf(t) * btTransform(btQuaternion::getIdentity(), b->com));
      b->body->setLinearVelocity(btVector3(0, 0, 0));
      b->body->setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    t->setWorldPoseSilently(ev(pose.getOrigin()), eq(pose.getRotation()));
    b->stamp = t->changeStamp();
  }
}

// Judged per frame, as the code that moves pieces runs once a frame: a move of one frame faster
// than a carrying speed is a jump, whatever the number of steps the frame has.
void WorldImpl::frameEnded(float frameDt) {
  if (!(frameDt > 0)) return;
  auto judge = [frameDt](const Transform* t, const btCollisionObject* o, FrameMove& m, bool& jumped) {
    if (t->changeStamp() == m.stamp) return;
    m.stamp = t->changeStamp();
    btTransform now = poseOf(t);
    if (m.seen) {
      btVector3 lin, ang;
      btTransformUtil::calculateVelocity(m.pose, now, frameDt, lin, ang);
      if (!finite(lin) || !finite(ang) || DynamicsWorld::tooFast(lin, ang, o)) jumped = true;
    }
    m.pose = now;
    m.seen = true;
  };
  for (auto& b : bodies_)
    if (b->kinematic) judge(b->rb->transform(), b->body.get(), b->frameMove, b->jumped);
  for (auto& c : colliders_)
    if (!c->owner && !c->trigger && c->body) judge(c->transform, c->body.get(), c->frameMove, c->jumped);
}

void WorldImpl::step(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  syncIn(dt);
  stepJointSprings();
  stepWheels(dt);
  for (auto& b : bodies_) b->preVel = b->body->getLinearVelocity();
  // Moves made by code between steps belong to the frames since the previous step's frame. Without
  // a running frame loop (tests stepping the world by hand) each step is a frame of its own.
  const int frame = Time::frameCount();
  const double now = Time::timeAsDouble();
  world_->newFrame = frame == 0 || frame != lastStepFrame_;
  world_->moveTime = world_->newFrame && frame > 0 && now > lastStepTime_ ? now - lastStepTime_ : dt;
  if (world_->newFrame) {
    lastStepFrame_ = frame;
    lastStepTime_ = now;
  }
  world_->stepSimulation(dt, 0, dt);
  writeBack();
  collectTouches();
}

// ---------------------------------------------------------------------------
// Events from the manifolds: a pair begins when a point reaches distance ≤ 0
// and ends when no point is left within reach (solids get a small slop).
// ---------------------------------------------------------------------------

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
void sendTo(GameObject* go, std::vector<Handle>& seen, Hook hook, const std::function<void(Component*)>& call) {
  std::vector<Handle> targets;
  for (auto& c : go->components())
    if (!c->type() || (c->type()->hooks & hook)) targets.push_back(c->handle());
  for (Handle h : targets) {
    if (std::find(seen.begin(), seen.end(), h) != seen.end()) continue;
    seen.push_back(h);
    auto* c = static_cast<Component*>(Object::Resolve(h));
    if (!c || c->destroyRequested() || !c->isActiveAndEnabled()) continue;
    call(c);
  }
}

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
      sendTo(go, seen, hook, [&](Component* c) {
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
    sendTo(go, seen, hook, [&](Component* c) {
      if (e.began)
        c->OnCollisionEnter(col);
      else
        c->OnCollisionExit(col);
    });
  }
}
}  // namespace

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

// ---------------------------------------------------------------------------
// Ray casts
// ---------------------------------------------------------------------------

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
      normal = normalInWorld ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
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

}  // namespace physics

namespace {
PhysicsSystem* g_system = nullptr;
}

// ---------------------------------------------------------------------------
// PhysicsSystem
// ---------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<physics::WorldImpl>()) {
  if (!g_system) g_system = this;
}
PhysicsSystem::~PhysicsSystem() {
  if (g_system == this) g_system = nullptr;
  impl_.reset();
}
PhysicsSystem* PhysicsSystem::current() { return g_system; }
void PhysicsSystem::fixedStep(float dt) { impl_->step(dt); }
void PhysicsSystem::endFrame() { impl_->frameEnded(Time::deltaTime()); }
void PhysicsSystem::afterFixedStep() { impl_->deliverEvents(); }

std::unique_ptr<EngineSystem> createPhysicsSystem() { return std::make_unique<PhysicsSystem>(); }

}  // namespace engine
