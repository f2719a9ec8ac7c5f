// Rigid bodies in the world: one Bullet body per Rigidbody, its shape the
// compound of the solid colliders it owns. Mass is spread over the colliders
// by volume, which gives the automatic centre of mass and the inertia; Bullet
// sees the body at its centre of mass, the game at its object's pose. The
// component's fields are compared with the values last applied each step (and
// before any call that reads the body), so code may write them at any time.

#include "engine/debug.h"
#include "physics/bullet_world.h"
#include "physics/dynamics_world.h"

namespace engine::physics {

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
      inertia[i] +=
          R[i][0] * R[i][0] * local[0] + R[i][1] * R[i][1] * local[1] + R[i][2] * R[i][2] * local[2];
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
      Debug::LogWarning("Rigidbody on " + quoted(rb.gameObject()) + ": refused mass " +
                        std::to_string(rb.mass) + " (must be positive)");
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
    b.linFactor =
        btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1, k & FreezePositionZ ? 0 : 1);
    b.angFactor =
        btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1, k & FreezeRotationZ ? 0 : 1);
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

}  // namespace engine::physics
