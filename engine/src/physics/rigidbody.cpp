// Rigidbody: the component side of a body — forces, velocities, sleeping.
// Calls made without a physics world (or on a body refused for its mass) do nothing.

#include "engine/rigidbody.h"

#include <cmath>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "physics/bullet_world.h"

namespace engine {

using physics::bt;
using physics::ev;

// Disabling and destroying also end in removeBody, so it can run more than once for one component
// and has to accept one whose body is already gone.
Rigidbody::~Rigidbody() {
  if (auto* w = physics::currentWorld()) w->removeBody(this);
}

void Rigidbody::OnEnable() {
  if (auto* w = physics::currentWorld()) w->addBody(this);
}
void Rigidbody::OnDisable() {
  if (auto* w = physics::currentWorld()) w->removeBody(this);
}
void Rigidbody::OnDestroy() { OnDisable(); }

// True means the value must be dropped. The last argument completes the warning text.
bool Rigidbody::refuseNonFinite(Vector3 v, const char* what) const {
  if (v.isFinite()) return false;
  Debug::LogWarning(std::string("Rigidbody on \"") + gameObject()->name + "\": refused a non-finite " + what);
  return true;
}

namespace {
// Brings the body up to date with fields written since the last step.
btRigidBody* live(physics::BodyRec* rec) {
  if (!rec) return nullptr;
  if (auto* w = physics::currentWorld()) w->syncSettings(*rec);
  return rec->body.get();
}
}  // namespace

Vector3 Rigidbody::velocity() const { return rec_ ? ev(rec_->body->getLinearVelocity()) : Vector3{}; }

void Rigidbody::setVelocity(Vector3 v) {
  btRigidBody* b = live(rec_);
  // The null test comes first because it also guards rec_. A kinematic body still warns about a
  // bad value before the call is ignored.
  if (!b || refuseNonFinite(v, "velocity") || rec_->kinematic) return;
  // Bullet's setter stores the velocity as given, without its linear factor, so the factor is
  // applied here.
  b->setLinearVelocity(bt(v) * rec_->linFactor);
  b->activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return rec_ ? ev(rec_->body->getAngularVelocity()) : Vector3{}; }

void Rigidbody::setAngularVelocity(Vector3 w) {
  btRigidBody* b = live(rec_);
  if (!b || refuseNonFinite(w, "angular velocity") || rec_->kinematic) return;
  btVector3 v = bt(w) * rec_->angFactor;
  // Too fast a spin is shortened but keeps its axis: with a limit of 7, (0, 14, 0) becomes (0, 7,
  // 0). A negative limit counts as 0. A zero vector never passes the test, so there is no division
  // by zero.
  float maxW = std::max(0.0f, maxAngularVelocity);
  if (v.length2() > maxW * maxW) v *= maxW / v.length();
  b->setAngularVelocity(v);
  b->activate(true);
}

void Rigidbody::AddForce(Vector3 f, ForceMode mode) { AddForceAtPosition(f, worldCenterOfMass(), mode); }

void Rigidbody::AddRelativeForce(Vector3 f, ForceMode mode) {
  if (refuseNonFinite(f, "force")) return;
  // Only the rotation is applied, so the object's scale does not change the strength of the force.
  AddForce(transform()->rotation() * f, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 f, Vector3 position, ForceMode mode) {
  btRigidBody* b = live(rec_);
  if (!b || refuseNonFinite(f, "force") || refuseNonFinite(position, "force position") || rec_->kinematic)
    return;
  btVector3 force = bt(f);
  // Bullet wants the offset from the centre of mass in world axes, and adds the torque rel ×
  // force: (0, 10, 0) applied at offset (1, 0, 0) turns the body with (0, 0, 10).
  btVector3 rel = bt(position) - b->getCenterOfMassPosition();
  float m = rec_->mass;
  // Forces add up until the step, while impulses change the velocity at once. Bullet divides both
  // by the mass, so the two mass-independent modes multiply by it first: a change of 3 on a mass
  // of 4 is an impulse of 12.
  switch (mode) {
    case ForceMode::Force:
      b->applyForce(force, rel);
      break;
    case ForceMode::Acceleration:
      b->applyForce(force * m, rel);
      break;
    case ForceMode::Impulse:
      b->applyImpulse(force, rel);
      break;
    case ForceMode::VelocityChange:
      b->applyImpulse(force * m, rel);
      break;
  }
  b->activate(true);
}

void Rigidbody::AddTorque(Vector3 t, ForceMode mode) {
  btRigidBody* b = live(rec_);
  if (!b || refuseNonFinite(t, "torque") || rec_->kinematic) return;
  btVector3 torque = bt(t);
  switch (mode) {
    case ForceMode::Force:
      b->applyTorque(torque);
      break;
    case ForceMode::Impulse:
      b->applyTorqueImpulse(torque);
      break;
    case ForceMode::Acceleration:
    case ForceMode::VelocityChange: {
      // Mass-independent: the angular velocity changes by the vector itself (× Δt for acceleration).
      btVector3 dw = torque * rec_->angFactor;
      if (mode == ForceMode::Acceleration) {
        // Bullet multiplies torque by the inverse inertia, so the wanted acceleration is
        // multiplied by the inertia first: 3 about an axis with inertia 2 needs a torque of 6. A
        // singular inverse cannot be inverted, and identity takes its place.
        btMatrix3x3 invI = b->getInvInertiaTensorWorld();
        btMatrix3x3 inertia = invI.determinant() != 0 ? invI.inverse() : btMatrix3x3::getIdentity();
        b->applyTorque(inertia * dw);
      } else {
        b->setAngularVelocity(b->getAngularVelocity() + dw);
      }
      break;
    }
  }
  b->activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 t, ForceMode mode) {
  if (refuseNonFinite(t, "torque")) return;
  AddTorque(transform()->rotation() * t, mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 position, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  if (!rec_) return;
  if (!std::isfinite(explosionForce) || !std::isfinite(explosionRadius) || !std::isfinite(upwardsModifier) ||
      !position.isFinite()) {
    Debug::LogWarning("Rigidbody on \"" + gameObject()->name + "\": refused a non-finite explosion");
    return;
  }
  Vector3 com = worldCenterOfMass();
  float distance = Vector3::Distance(com, position);
  float scale = 1;
  // The push fades linearly to nothing at the radius: distance 4 of 10 leaves 0.6. A radius of 0
  // or less means full strength at any distance.
  if (explosionRadius > 0) {
    if (distance > explosionRadius) return;
    scale = 1 - distance / explosionRadius;
  }
  // Lowering the source tilts the push upwards but leaves the falloff alone. With the blast at the
  // origin, the centre of mass at (3, 0, 0) and a modifier of 4, the direction is (0.6, 0.8, 0).
  Vector3 from = position - Vector3(0, upwardsModifier, 0);
  Vector3 dir = (com - from).normalized();
  if (dir == Vector3{}) dir = Vector3::up();
  AddForce(dir * (explosionForce * scale), mode);
}

Vector3 Rigidbody::position() const {
  if (!rec_) return transform()->position();
  // A Bullet body's own origin is its centre of mass, so the object's position has to be worked
  // out from the pose.
  return ev(physics::currentWorld()->bodyObjectPose(*rec_).getOrigin());
}

Quaternion Rigidbody::rotation() const {
  if (!rec_) return transform()->rotation();
  return physics::eq(rec_->body->getWorldTransform().getRotation());
}

void Rigidbody::MovePosition(Vector3 p) {
  if (refuseNonFinite(p, "position")) return;
  // Only the transform moves here; the next fixed step carries it into the body.
  transform()->setPosition(p);
}

void Rigidbody::MoveRotation(Quaternion q) {
  if (!q.isFinite()) {
    Debug::LogWarning("Rigidbody on \"" + gameObject()->name + "\": refused a non-finite rotation");
    return;
  }
  transform()->setRotation(q);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (!rec_) return transform()->TransformPoint(centerOfMass);
  return ev(rec_->body->getCenterOfMassPosition());
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  if (!rec_) return {};
  // This is the linear velocity plus spin × offset: a spin of (0, 0, 2) at offset (1, 0, 0) adds
  // (0, 2, 0).
  return ev(rec_->body->getVelocityInLocalPoint(bt(worldPoint) - rec_->body->getCenterOfMassPosition()));
}

bool Rigidbody::IsSleeping() const { return rec_ && !rec_->body->isActive(); }

void Rigidbody::Sleep() {
  if (!rec_ || rec_->kinematic) return;
  // Velocities are cleared so that a later wake starts from rest instead of resuming the old
  // motion.
  rec_->body->setLinearVelocity(btVector3(0, 0, 0));
  rec_->body->setAngularVelocity(btVector3(0, 0, 0));
  rec_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (rec_ && !rec_->kinematic) rec_->body->activate(true);
}

std::string Rigidbody::validate() const {
  // The negated comparison also catches NaN, and isfinite catches infinity.
  if (!(mass > 0) || !std::isfinite(mass)) return "field \"mass\": must be a positive number of kilograms";
  return {};
}

}  // namespace engine
