// Joints and wheel colliders: the component side (lifecycle and read-outs).

#include "engine/joints.h"

#include "engine/transform.h"
#include "engine/wheel_collider.h"
#include "physics/bullet_world.h"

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

WheelCollider::~WheelCollider() {
  if (auto* w = physics::currentWorld()) w->removeWheel(this);
}
void WheelCollider::OnEnable() {
  if (auto* w = physics::currentWorld()) w->addWheel(this);
}
void WheelCollider::OnDisable() {
  if (auto* w = physics::currentWorld()) w->removeWheel(this);
}
void WheelCollider::OnDestroy() { OnDisable(); }

float WheelCollider::rpm() const { return rec_ ? rec_->omega * 60.0f / (2 * Mathf::PI) : 0.0f; }
bool WheelCollider::isGrounded() const { return rec_ && rec_->grounded; }
bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!isGrounded()) return false;
  hit = rec_->hit;
  return true;
}
Vector3 WheelCollider::wheelPosition() const { return rec_ ? rec_->wheelPos : transform()->TransformPoint(center); }

}  // namespace engine
