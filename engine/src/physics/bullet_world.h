#pragma once
// The Bullet side of the physics module: records kept per body, collider,
// joint and wheel, and the world that steps them. Every file of the module
// reads it; each concept's code lives in its own file (world, dynamics_world,
// shapes, bodies, sync, joints, wheels, layers, contacts, raycasts).
//
// Sections: conversions and poses · settings · shape parameters · records ·
// WorldImpl

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/context.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/joints.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/rigidbody.h"
#include "engine/transform.h"
#include "engine/wheel_collider.h"

namespace engine {
class PhysicsSystem;
}

namespace engine::physics {

// ---- conversions ----------------------------------------------------------
inline btVector3 bt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 ev(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion eq(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline bool finite(const btVector3& v) {
  return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

/// An object's pose in the world (no scale).
inline btTransform poseOf(const Transform* t) { return btTransform(bt(t->rotation()), bt(t->position())); }
/// A collider's shape pose: its object's rotation at its centre.
inline btTransform colliderPose(const Collider* c) {
  const Transform* t = c->transform();
  return btTransform(bt(t->rotation()), bt(t->TransformPoint(c->center)));
}
/// Two poses equal within 1e-5 in origin (m) and each basis row.
inline bool sameTransform(const btTransform& a, const btTransform& b) {
  const float eps = 1e-5f;
  if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
  for (int i = 0; i < 3; ++i)
    if ((a.getBasis()[i] - b.getBasis()[i]).length2() > eps * eps) return false;
  return true;
}
/// An object's name in quotes, for messages.
inline std::string quoted(const GameObject* go) { return "\"" + go->name + "\""; }

// Bullet multiplies the two frictions of a contact; this value gives the
// classic engines' default of 0.6 for two default materials.
inline constexpr float kFriction = 0.7745967f;

// ---- settings (live without a system; a new system resets them) -----------
struct GlobalSettings {
  std::array<uint32_t, 32> collides;  // bit b of row a: layers a and b collide
  Vector3 gravity{0, -9.81f, 0};
  int solverIterations = 6;
  bool queriesHitTriggers = true;
  Physics::ScreenRayProvider screenRay;
  void reset();
  bool layersCollide(int a, int b) const { return (collides[a & 31] >> (b & 31)) & 1u; }
  bool bitsCollide(uint32_t a, uint32_t b) const;
};
GlobalSettings& settings();

// ---- shape parameters --------------------------------------------------------
enum class ShapeKind { Box, Sphere, Capsule, Mesh, Other };

/// Shape parameters last built, to notice field changes at run time.
struct ShapeParams {
  Vector3 center, a, scale;
  float b = 0;
  int dir = 0;
  size_t count = 0;
  bool trigger = false, convex = false;
  bool operator==(const ShapeParams&) const = default;
};

/// The kind of a collider, found once so the per-step checks need no casts.
inline ShapeKind kindOf(const Collider* c) {
  if (dynamic_cast<const BoxCollider*>(c)) return ShapeKind::Box;
  if (dynamic_cast<const SphereCollider*>(c)) return ShapeKind::Sphere;
  if (dynamic_cast<const CapsuleCollider*>(c)) return ShapeKind::Capsule;
  if (dynamic_cast<const MeshCollider*>(c)) return ShapeKind::Mesh;
  return ShapeKind::Other;
}
/// A collider's shape fields as they read now (scale left at zero for the caller).
inline ShapeParams paramsOf(const Collider* c, ShapeKind kind) {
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
      p.count = (m->vertices.size() * 7919 + m->triangles.size() + std::hash<std::string>{}(m->mesh)) * 2 +
                (m->smoothEdges ? 1 : 0);
      break;
    }
    case ShapeKind::Other:
      break;
  }
  return p;
}
/// An object's world scale with signs dropped (shapes have no mirror).
inline Vector3 absScale(const Transform* t) {
  Vector3 s = t->lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}
/// Logs a mesh collider's bad geometry; an empty one waits quietly (code fills it after AddComponent).
void reportBadMesh(const Collider* col);

// ---- records ---------------------------------------------------------------
struct BodyRec;

enum ObjKind : int { kBodyObject = 1, kColliderObject = 2 };

/// Where a piece moved by code stood at the end of the last frame, to tell a jump from a motion.
struct FrameMove {
  uint64_t stamp = ~0ull;
  btTransform pose = btTransform::getIdentity();
  bool seen = false;
};

struct ColliderRec {
  Collider* collider = nullptr;
  // What contact collection reads per manifold, kept beside the pointer so one cache line serves.
  Ref<Collider> ref;  // to `collider`
  int id = 0;         // the collider's instance id
  bool trigger = false;
  Transform* transform = nullptr;  // the collider's (fixed for its life), read every step
  GameObject* object = nullptr;
  ShapeKind kind = ShapeKind::Other;
  uint64_t seq = 0;          // creation order, for deterministic child order
  BodyRec* owner = nullptr;  // the body it belongs to, or null when static
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> triangles;
  std::unique_ptr<btTriangleInfoMap> edges;      // the angles between neighbouring triangles (smoothEdges)
  std::unique_ptr<btRigidBody> body;             // own collision object (static solids and all triggers)
  btTransform rel = btTransform::getIdentity();  // pose relative to the owner's object frame
  uint64_t stamp = ~0ull;
  int layer = 0;
  bool moving = false;  // a static collider moved by code: kinematic from then on
  FrameMove frameMove;
  bool jumped = false;  // its last frame's move was a jump: it carries nothing this step
  float volume = 0;
  ShapeParams params;
};

inline ShapeParams paramsOf(const ColliderRec& r) { return paramsOf(r.collider, r.kind); }

struct BodyRec {
  Rigidbody* rb = nullptr;
  uint64_t seq = 0;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderRec*> solids;  // compound children, by child index
  btVector3 com{0, 0, 0};            // centre of mass in the object's frame
  btVector3 unitInertia{1, 1, 1};    // inertia for 1 kg
  uint64_t stamp = ~0ull;
  uint32_t layerBits = 1;
  int depth = 0;
  // values last applied to Bullet
  float mass = 1, drag = 0, angularDrag = 0, dampDt = 0, rollingFriction = 0;
  float maxAngularVelocity = 7;  // rad/s, read inside Bullet's step without reaching the component
  bool useGravity = true, kinematic = false, autoCom = true;
  int constraints = 0;
  Vector3 appliedCom;
  btVector3 linFactor{1, 1, 1}, angFactor{1, 1, 1};
  btVector3 preVel{0, 0, 0};
  FrameMove frameMove;  // kinematic bodies: as for colliders
  bool jumped = false;
};

struct JointRec {
  Joint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyRec* own = nullptr;
  BodyRec* other = nullptr;
  btVector3 axisInOwn{1, 0, 0};  // hinge axis in the own body's frame
  Handle connected;              // the connected body it was built for
  Vector3 anchor, axis;          // the joint fields it was built from
};

struct WheelRec {
  WheelCollider* wheel = nullptr;
  float spin = 0;  // rad/s, positive rolling forward
  bool grounded = false;
  WheelHit hit;
  Vector3 wheelPos;
};

/// What the layer filter and ray casts read of a collision object.
struct ObjInfo {
  const BodyRec* body = nullptr;  // owning body (the body itself, or a trigger's body)
  bool isBody = false;
  bool trigger = false;
  uint32_t bits = 1;
};
inline ObjInfo infoOf(const btCollisionObject* o) {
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

/// Key of a collider pair from the two instance ids, smaller first; orders as (a, b) does.
inline uint64_t pairKey(int a, int b) {
  auto bits = [](int id) { return static_cast<uint64_t>(static_cast<uint32_t>(id) ^ 0x80000000u); };
  return bits(a) << 32 | bits(b);
}
/// True when the pair key names instance id `id`.
inline bool pairHas(uint64_t key, int id) {
  uint64_t bits = static_cast<uint32_t>(id) ^ 0x80000000u;
  return (key >> 32) == bits || (key & 0xffffffffu) == bits;
}

/// A collider pair in touch, keyed by the two instance ids (smaller first).
struct Touch {
  Ref<Collider> a, b;
  bool trigger = false;
};

/// One contact or trigger event waiting for delivery.
struct PendingEvent {
  Ref<Collider> a, b;
  bool trigger = false, began = true;
  std::vector<ContactPoint> contacts;  // as seen by a (normal towards a)
  Vector3 velA, velB;
};

// ---- world -----------------------------------------------------------------
class DynamicsWorld;

/// The physics world: the Bullet objects and the records of every body, collider, joint and wheel.
/// Its members are defined by concept, one file each (named beside each group).
class WorldImpl {
 public:
  // world.cpp: life, the step, world-wide settings
  WorldImpl();
  ~WorldImpl();
  /// One step of dt s: sync in, joint springs, wheels, Bullet, write-back, touches.
  void step(float dt);
  void gravityChanged();
  void solverIterationsChanged();
  btDiscreteDynamicsWorld& world();
  /// The step length (s) last used.
  float fixedDt() const { return lastDt_; }

  // dynamics_world.cpp
  /// End of a frame of frameDt s: notes the pieces whose move this frame was a jump.
  void frameEnded(float frameDt);

  // shapes.cpp
  void addCollider(Collider* c);
  void removeCollider(Collider* c);

  // bodies.cpp
  void addBody(Rigidbody* rb);
  void removeBody(Rigidbody* rb);
  /// Brings a body's Bullet state up to date with its fields (mass, flags, constraints, …).
  void syncSettings(BodyRec& b);
  /// A body's object pose (its centre-of-mass pose moved back by the centre of mass).
  btTransform bodyObjectPose(const BodyRec& b) const;

  // joints.cpp
  void addJoint(Joint* j);
  void removeJoint(Joint* j);

  // wheels.cpp
  void addWheel(WheelCollider* w);
  void removeWheel(WheelCollider* w);

  // layers.cpp
  /// True when the broadphase may pair these two objects (layers, bodies, triggers).
  bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
  /// The matrix changed: drops the pairs it now forbids and adds those it allows, at once.
  void layerMatrixChanged();

  // contacts.cpp
  /// The collider a collision object's part index stands for.
  ColliderRec* colliderOf(const btCollisionObject* o, int part) const;
  /// Delivers the contact and trigger events of the last step to the components (the one place).
  void deliverEvents();

  // raycasts.cpp
  /// The nearest hit within maxDistance (m) of a collider in `mask`, leaving out `exclude`'s parts.
  bool raycast(Vector3 origin, Vector3 dir, float maxDistance, int mask, RaycastHit& hit,
               const BodyRec* exclude, bool hitTriggers);

 private:
  // shapes.cpp
  void attach(ColliderRec& c);
  void detach(ColliderRec& c);
  BodyRec* resolveOwner(const Collider* c) const;
  bool buildShape(ColliderRec& c, bool forBody);
  void makeStandalone(ColliderRec& c);
  void dropStandalone(ColliderRec& c);
  void reassignSubtree(GameObject* root);
  // bodies.cpp
  void rebuildBody(BodyRec& b);
  void addBodyToWorld(BodyRec& b);
  void removeBodyFromWorld(BodyRec& b);
  void sortBodies();
  // joints.cpp
  void createConstraint(JointRec& j);
  void dropConstraint(JointRec& j);
  void dropConstraintsOf(BodyRec& b);
  void shiftJointFrames(BodyRec& b, const btVector3& delta);
  void stepJointSprings();
  // wheels.cpp
  void stepWheels(float dt);
  // layers.cpp
  void installLayerFilter();
  void removeLayerFilter();
  void refilterObject(btCollisionObject* o);
  void addAllowedPairs(btCollisionObject* o);
  // sync.cpp
  void syncIn(float dt);
  void syncCollider(ColliderRec& c, std::vector<BodyRec*>& rebuild,
                    std::vector<btCollisionObject*>& refilter);
  void writeBack();
  // contacts.cpp
  void collectTouches();
  float exactDistance(ColliderRec& a, ColliderRec& b);
  void forgetPairs(int instanceId);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> sphereBox_, boxSphere_;  // exact sphere-box contacts
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<DynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;

  std::vector<std::unique_ptr<BodyRec>> bodies_;  // creation order
  std::vector<BodyRec*> byDepth_;                 // write-back order: parents before children
  bool depthDirty_ = false;
  std::vector<std::unique_ptr<ColliderRec>> colliders_;
  // What syncIn compares each step, one flat entry per collider (same order as colliders_): the
  // common case, nothing changed, then costs three independent reads and no visit to the record.
  struct ColliderWatch {
    const Collider* collider;
    const Transform* transform;
    const GameObject* object;
    uint64_t stamp;
    std::array<uint32_t, 7> bits;  // box / sphere numbers as read by sameFields
    int layer;
    ShapeKind kind;
    bool everyStep;  // always examined: a trigger on a body follows it each step; NaN fields
  };
  std::vector<ColliderWatch> watch_;
  bool watchDirty_ = true;  // a record changed outside syncIn's own pass: re-read them all
  static ColliderWatch watchOf(const ColliderRec& c);
  static bool sameFields(const ColliderWatch& w, const ColliderRec& rec);
  std::vector<std::unique_ptr<JointRec>> joints_;
  std::vector<std::unique_ptr<WheelRec>> wheels_;
  uint64_t seq_ = 0;
  float lastDt_ = 0.02f;
  int lastStepFrame_ = -1;   // frame count of the last step's frame
  double lastStepTime_ = 0;  // game time (s) of that frame

  struct SeenPair {
    ColliderRec* a;  // the one with the smaller instance id
    ColliderRec* b;
    float minDist;
    btPersistentManifold* manifold;
  };
  std::vector<SeenPair> seen_;                            // scratch of collectTouches, manifold order
  std::vector<std::pair<uint64_t, uint32_t>> seenOrder_;  // (pair key, index into seen_), sorted
  std::vector<std::pair<uint64_t, Touch>> touching_, nowTouching_;  // sorted by pair key
  std::vector<PendingEvent> pending_;
};

/// The live world, or nullptr when no physics system runs.
WorldImpl* currentWorld();

/// What the physics module keeps for a run: the world-wide settings and the live world and system.
struct PhysicsState final : ModuleState {
  PhysicsState() { settings.reset(); }
  GlobalSettings settings;
  WorldImpl* world = nullptr;               // the world of the running system
  engine::PhysicsSystem* system = nullptr;  // the first system of the run
};
/// The running engine's physics state.
PhysicsState& physicsState();

}  // namespace engine::physics
