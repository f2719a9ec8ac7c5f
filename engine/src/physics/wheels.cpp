// WheelCollider's tyre model. Each step a wheel casts a ray down its
// suspension; on ground, the spring and damper give the normal load, and the
// tyre's grip (friction × normal load) bounds two forces along the ground:
//   longitudinal: the longitudinal slip (tyre rim speed minus ground speed
//     along the rolling direction) times the effective mass at the contact
//     over one step — the force that would bring rim and ground speed together
//     within the step, shared between the wheel's spin and the body;
//   lateral: the lateral slip (sideways ground speed) brought to rest the same
//     way against the body alone.
// The body's effective mass at the contact is shared by the wheels on it, and
// each step takes out half of the slip: taking it all at every wheel at once
// over-corrects the body's roll and pitch. Motor and brake torques change the
// wheel's spin before the contact is solved; the ground body, when dynamic,
// takes the opposite force.

#include "engine/wheel_collider.h"
#include "physics/bullet_world.h"

namespace engine {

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

float WheelCollider::rpm() const { return rec_ ? rec_->spin * 60.0f / (2 * Mathf::PI) : 0.0f; }
bool WheelCollider::isGrounded() const { return rec_ && rec_->grounded; }
bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!isGrounded()) return false;
  hit = rec_->hit;
  return true;
}
Vector3 WheelCollider::wheelPosition() const {
  return rec_ ? rec_->wheelPos : transform()->TransformPoint(center);
}

namespace physics {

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
  std::map<BodyRec*, int> wheelsPerBody;
  std::vector<BodyRec*> owners;
  for (auto& w : wheels_) {
    BodyRec* owner = nullptr;
    for (Transform* t = w->wheel->transform(); t && !owner; t = t->parent())
      if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->rec_) owner = rb->rec_;
    owners.push_back(owner);
    if (owner) ++wheelsPerBody[owner];
  }
  for (size_t i = 0; i < wheels_.size(); ++i) {
    WheelRec& rec = *wheels_[i];
    WheelCollider& wheel = *rec.wheel;
    BodyRec* owner = owners[i];
    Transform* t = wheel.transform();
    Vector3 up = t->up();
    Vector3 origin = t->TransformPoint(wheel.center);
    float radius = std::max(1e-3f, wheel.radius);
    float travel = std::max(0.0f, wheel.suspensionDistance);
    float spinInertia = std::max(1e-3f, 0.5f * wheel.mass * radius * radius);  // kg·m²
    float motorTorque = std::isfinite(wheel.motorTorque) ? wheel.motorTorque : 0;
    float brakeTorque = std::isfinite(wheel.brakeTorque) ? std::max(0.0f, wheel.brakeTorque) : 0;
    rec.spin += motorTorque / spinInertia * dt;
    float brakeSpinLoss = brakeTorque / spinInertia * dt;  // rad/s the brake takes this step
    rec.spin = std::fabs(rec.spin) <= brakeSpinLoss ? 0 : rec.spin - std::copysign(brakeSpinLoss, rec.spin);
    rec.grounded = false;
    rec.hit = {};
    rec.wheelPos = origin - up * travel;
    RaycastHit ground;
    if (!owner || owner->kinematic ||
        !raycast(origin, -up, travel + radius,
                 static_cast<int>(settings().collides[t->gameObject()->layer & 31]), ground, owner, false))
      continue;
    btRigidBody& body = *owner->body;
    Vector3 groundNormal = ground.normal;
    Vector3 contact = ground.point;
    float compression = travel + radius - ground.distance;
    btVector3 contactArm = bt(contact) - body.getCenterOfMassPosition();
    Vector3 contactVelocity = ev(body.getVelocityInLocalPoint(contactArm));  // relative to the ground
    Rigidbody* groundBody = ground.rigidbody;
    if (groundBody && groundBody->rec_) {
      btRigidBody& gb = *groundBody->rec_->body;
      contactVelocity -= ev(gb.getVelocityInLocalPoint(bt(contact) - gb.getCenterOfMassPosition()));
    }
    float compressionSpeed = -Vector3::Dot(contactVelocity, up);
    float normalLoad = std::max(0.0f, wheel.suspensionSpring * (compression - wheel.targetPosition * travel) +
                                          wheel.suspensionDamper * compressionSpeed);
    Quaternion steer = t->rotation() * Quaternion::AngleAxis(wheel.steerAngle, Vector3::up());
    Vector3 forwardDir = steer * Vector3::forward();
    forwardDir = (forwardDir - groundNormal * Vector3::Dot(forwardDir, groundNormal)).normalized();
    Vector3 sideDir = Vector3::Cross(groundNormal, forwardDir).normalized();
    float groundSpeedForward = Vector3::Dot(contactVelocity, forwardDir);
    float lateralSlip = Vector3::Dot(contactVelocity, sideDir);
    float wheelsOnBody = static_cast<float>(wheelsPerBody[owner]);
    auto bodyMassAlong = [&](Vector3 d) {
      return 0.5f / (body.computeImpulseDenominator(bt(contact), bt(d)) * wheelsOnBody);
    };
    float effectiveMass = 1.0f / (1.0f / bodyMassAlong(forwardDir) + radius * radius / spinInertia);
    float longitudinalSlip = rec.spin * radius - groundSpeedForward;
    float longitudinalGrip = std::max(0.0f, wheel.forwardFriction) * normalLoad;
    float longitudinalForce =
        std::clamp(longitudinalSlip * effectiveMass / dt, -longitudinalGrip, longitudinalGrip);
    rec.spin -= longitudinalForce * radius / spinInertia * dt;
    float lateralGrip = std::max(0.0f, wheel.sidewaysFriction) * normalLoad;
    float lateralForce = std::clamp(-lateralSlip * bodyMassAlong(sideDir) / dt, -lateralGrip, lateralGrip);
    Vector3 force = groundNormal * normalLoad + forwardDir * longitudinalForce + sideDir * lateralForce;
    if (force.isFinite()) {
      body.applyForce(bt(force), contactArm);
      body.activate();
      if (groundBody && groundBody->rec_ && !groundBody->rec_->kinematic) {
        btRigidBody& gb = *groundBody->rec_->body;
        gb.applyForce(bt(-force), bt(contact) - gb.getCenterOfMassPosition());
        gb.activate();
      }
    }
    rec.grounded = true;
    rec.wheelPos = origin - up * (ground.distance - radius);
    rec.hit.point = contact;
    rec.hit.normal = groundNormal;
    rec.hit.forwardDir = forwardDir;
    rec.hit.sidewaysDir = sideDir;
    rec.hit.force = normalLoad;
    rec.hit.forwardSlip = longitudinalSlip;
    rec.hit.sidewaysSlip = lateralSlip;
    rec.hit.collider = ground.collider;
  }
}

}  // namespace physics

}  // namespace engine
