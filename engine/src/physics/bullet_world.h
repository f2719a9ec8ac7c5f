#pragma once
// The Bullet side of the physics module: records kept per body, collider,
// joint and wheel, and the world that steps them.
//
// Sections: conversions · settings · records · WorldImpl

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/collider.h"
#include "engine/joints.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/rigidbody.h"
#include "engine/wheel_collider.h"

namespace engine::physics {

// ---- conversions ----------------------------------------------------------
inline btVector3 bt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 ev(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion eq(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline bool finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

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

// ---- records ---------------------------------------------------------------
struct BodyRec;

enum ObjKind : int { kBodyObject = 1, kColliderObject = 2 };

/// Shape parameters last built, to notice field changes at run time.
struct ShapeParams {
  Vector3 center, a, scale;
  float b = 0;
  int dir = 0;
  size_t count = 0;
  bool trigger = false, convex = false;
  bool operator==(const ShapeParams&) const = default;
};

enum class ShapeKind { Box, Sphere, Capsule, Mesh, Other };

struct ColliderRec {
  Collider* collider = nullptr;
  Transform* transform = nullptr;  // the collider's (fixed for its life), read every step
  GameObject* object = nullptr;
  ShapeKind kind = ShapeKind::Other;
  uint64_t seq = 0;                 // creation order, for deterministic child order
  BodyRec* owner = nullptr;         // the body it belongs to, or null when static
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> triangles;
  std::unique_ptr<btRigidBody> body;  // own collision object (static solids and all triggers)
  btTransform rel = btTransform::getIdentity();  // pose relative to the owner's object frame
  uint64_t stamp = ~0ull;
  int layer = 0;
  bool trigger = false;
  bool moving = false;              // a static collider moved by code: kinematic from then on
  float volume = 0;
  ShapeParams params;
};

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
  float mass = 1, drag = 0, angularDrag = 0, dampDt = 0;
  bool useGravity = true, kinematic = false, autoCom = true;
  int constraints = 0;
  Vector3 appliedCom;
  btVector3 linFactor{1, 1, 1}, angFactor{1, 1, 1};
  btVector3 preVel{0, 0, 0};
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
  float omega = 0;  // rad/s
  bool grounded = false;
  WheelHit hit;
  Vector3 wheelPos;
};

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

class WorldImpl {
 public:
  WorldImpl();
  ~WorldImpl();

  void addBody(Rigidbody* rb);
  void removeBody(Rigidbody* rb);
  void addCollider(Collider* c);
  void removeCollider(Collider* c);
  void addJoint(Joint* j);
  void removeJoint(Joint* j);
  void addWheel(WheelCollider* w);
  void removeWheel(WheelCollider* w);

  void step(float dt);
  void deliverEvents();

  /// Brings a body's Bullet state up to date with its fields (mass, flags, constraints, …).
  void syncSettings(BodyRec& b);
  bool raycast(Vector3 origin, Vector3 dir, float maxDistance, int mask, RaycastHit& hit, const BodyRec* exclude,
               bool hitTriggers);
  void layerMatrixChanged();
  void gravityChanged();
  void solverIterationsChanged();

  btDiscreteDynamicsWorld& world();
  /// The collider a collision object's part index stands for.
  ColliderRec* colliderOf(const btCollisionObject* o, int part) const;
  /// True when the broadphase may pair these two objects (layers, bodies, triggers).
  bool pairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;
  btTransform bodyObjectPose(const BodyRec& b) const;
  float fixedDt() const { return lastDt_; }

 private:
  void attach(ColliderRec& c);
  void detach(ColliderRec& c);
  BodyRec* resolveOwner(const Collider* c) const;
  void rebuildBody(BodyRec& b);
  bool buildShape(ColliderRec& c, bool forBody);
  void makeStandalone(ColliderRec& c);
  void dropStandalone(ColliderRec& c);
  void reassignSubtree(GameObject* root);
  void refilterObject(btCollisionObject* o);
  void addAllowedPairs(btCollisionObject* o);
  void addBodyToWorld(BodyRec& b);
  void removeBodyFromWorld(BodyRec& b);
  void createConstraint(JointRec& j);
  void dropConstraint(JointRec& j);
  void dropConstraintsOf(BodyRec& b);
  void shiftJointFrames(BodyRec& b, const btVector3& delta);
  void syncIn(float dt);
  void writeBack();
  void stepWheels(float dt);
  void stepJointSprings();
  void collectTouches();
  float exactDistance(ColliderRec& a, ColliderRec& b);
  void forgetPairs(int instanceId);
  void sortBodies();

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<DynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;

  std::vector<std::unique_ptr<BodyRec>> bodies_;  // creation order
  std::vector<BodyRec*> byDepth_;                 // write-back order: parents before children
  bool depthDirty_ = false;
  std::vector<std::unique_ptr<ColliderRec>> colliders_;
  std::vector<std::unique_ptr<JointRec>> joints_;
  std::vector<std::unique_ptr<WheelRec>> wheels_;
  uint64_t seq_ = 0;
  float lastDt_ = 0.02f;

  struct SeenPair {
    std::pair<int, int> key;
    ColliderRec* a;
    ColliderRec* b;
    float minDist;
    btPersistentManifold* manifold;
  };
  std::vector<SeenPair> seen_;  // scratch of collectTouches
  std::vector<std::pair<std::pair<int, int>, Touch>> touching_, nowTouching_;  // sorted by key
  std::vector<PendingEvent> pending_;
};

/// The live world, or nullptr when no physics system runs.
WorldImpl* currentWorld();

}  // namespace engine::physics
