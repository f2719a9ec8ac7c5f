// Bullet's world with this engine's step rules. Velocities are filtered by the
// frozen axes and the angular speed clamped just before Bullet integrates
// poses, so directly set velocities obey the constraints too. Pieces moved by
// code (kinematic bodies, static colliders moved at run time) get the velocity
// of their move over the frame it was made in, so they carry what rests on
// them; a move too fast to be a motion is a jump and carries nothing.

#include "physics/dynamics_world.h"

#include "physics/bullet_world.h"

namespace engine::physics {

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getUserIndex() != kBodyObject || !body->isActive() || body->isStaticOrKinematicObject())
      continue;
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
void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
    if (!body || !body->isKinematicObject() || body->getActivationState() == ISLAND_SLEEPING) continue;
    const btTransform& from = body->getInterpolationWorldTransform();
    const btTransform& to = body->getWorldTransform();
    btVector3 lin(0, 0, 0), ang(0, 0, 0);
    bool* jumped = nullptr;
    if (body->getUserIndex() == kBodyObject) jumped = &static_cast<BodyRec*>(body->getUserPointer())->jumped;
    if (body->getUserIndex() == kColliderObject)
      jumped = &static_cast<ColliderRec*>(body->getUserPointer())->jumped;
    if (jumped && *jumped) {
      *jumped = false;  // a frame's jump: nothing is carried
    } else if (!sameTransform(from, to)) {
      btTransformUtil::calculateVelocity(from, to, static_cast<btScalar>(moveTime > 0 ? moveTime : timeStep),
                                         lin, ang);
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

bool DynamicsWorld::tooFast(const btVector3& lin, const btVector3& ang, const btCollisionObject* o) {
  btVector3 lo, hi;
  o->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
  float reach = 0.5f * (hi - lo).length();  // the farthest a point of the shape is from its centre
  return lin.length() > kMaxCarrySpeed || ang.length() * reach > kMaxCarrySpeed;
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

}  // namespace engine::physics
