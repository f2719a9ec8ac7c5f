// Joints: a HingeJoint or FixedJoint ties its object's body to the connected
// body (or to the world) with a Bullet constraint built from the current poses,
// its frames kept relative to each body's centre of mass. A constraint is
// rebuilt when the connected body, the anchor or the axis changes, and dropped
// while either body is out of the world. Hinge limits, motor and spring are
// applied before each step; Bullet measures the hinge angle the other way
// round from the joint's, hence the signs.

#include "engine/joints.h"

#include "engine/debug.h"
#include "physics/bullet_world.h"
#include "physics/dynamics_world.h"

namespace engine {

Joint::~Joint() {
  if (auto* w = physics::currentWorld()) w->removeJoint(this);
}
void Joint::OnEnable() {
  if (auto* w = physics::currentWorld()) w->addJoint(this);
}
void Joint::OnDisable() {
  if (auto* w = physics::currentWorld()) w->removeJoint(this);
}
void Joint::OnDestroy() { OnDisable(); }

float HingeJoint::angle() const {
  if (!inWorld() || !rec_->constraint) return 0;
  return -static_cast<btHingeConstraint*>(rec_->constraint.get())->getHingeAngle() * Mathf::Rad2Deg;
}

namespace physics {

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
    if (r->constraint &&
        (j->connectedBody.handle() != r->connected || j->anchor != r->anchor || j->axis != r->axis))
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
      // explicit torque overshoots and diverges once stiffness·Δt² exceeds the parts' inertia.
      btRigidBody* ownBody = r->own->body.get();
      btRigidBody* otherBody = r->other ? r->other->body.get() : nullptr;
      btVector3 axis = ownBody->getWorldTransform().getBasis() * r->axisInOwn;
      float invInertia = axis.dot(ownBody->getInvInertiaTensorWorld() * axis) +
                         (otherBody ? axis.dot(otherBody->getInvInertiaTensorWorld() * axis) : 0.0f);
      if (invInertia > 0 && lastDt_ > 0) {
        const float dt = lastDt_;
        float stiffness = std::max(0.0f, h->springStrength), damping = std::max(0.0f, h->springDamper);
        // The joint's angle grows as the own body turns negatively about the axis.
        float rate = -(ownBody->getAngularVelocity() -
                       (otherBody ? otherBody->getAngularVelocity() : btVector3(0, 0, 0)))
                          .dot(axis);                                                           // rad/s
        float angleError = -hinge->getHingeAngle() - h->springTargetPosition * Mathf::Deg2Rad;  // rad
        float rateNext = (rate - dt * stiffness * angleError * invInertia) /
                         (1 + dt * damping * invInertia + dt * dt * stiffness * invInertia);
        btVector3 impulse = axis * (-(rateNext - rate) / invInertia);
        ownBody->applyTorqueImpulse(impulse);
        if (otherBody) otherBody->applyTorqueImpulse(-impulse);
        ownBody->activate();
      }
    }
  }
}

}  // namespace physics

}  // namespace engine
