#include "game/track/spring_push.h"

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/rigidbody.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "game/audio/ride_sounds.h"
#include "game/ride/motorcycle_controller.h"
#include "game/track/track_common.h"

using namespace engine;

void springPush::OnCollisionEnter(const Collision& col) {
  if (colOnce) {
    Tween::MoveTo(
        gameObject(),
        {.y = transform()->position().y + 10, .time = totalTime, .delay = Delay, .easetype = "spring"});
    colOnce = false;
  }
  RideSounds::pieceSound(RideSounds::Piece::Spring, 1);
  Debug::Log("collision with Bouncer");
  // Any toucher pushes the bike, from where the toucher is (a falling block too).
  if (col.gameObject) push(force, col.gameObject->transform()->position(), 20);
}

void springPush::OnTriggerEnter(Collider* other) {
  Debug::Log(other->gameObject()->name);
  Debug::Log("collision with Bouncer");
  push(5, other->gameObject()->transform()->position(), 5);
}

// The level creates its bike when it starts, so a scene cannot name the bike's frame: an unset
// bikeBody stands for the frame of the bike being ridden (one that was set and then destroyed
// stays gone).
GameObject* springPush::ridden() {
  if (bikeBody.handle() != Handle{}) return bikeBody.get();
  GameObject* frame = GameObject::Find("body");
  if (!frame) return nullptr;
  Rigidbody* rb = frame->GetComponent<Rigidbody>();
  for (Transform* t = frame->transform(); t && rb; t = t->parent())
    if (auto* rider = t->gameObject()->GetComponent<Motorcycle_Controller>())
      return rider->body.get() == rb ? frame : nullptr;
  return nullptr;
}

void springPush::push(float strength, Vector3 centre, float radius) {
  GameObject* bike = ridden();
  if (!bike) {
    track::reportMissing(reportedBikeBody_, *this, "springPush", "bikeBody", "nothing is pushed");
    return;
  }
  auto* body = bike->GetComponent<Rigidbody>();
  if (!body) {
    if (!reportedNoBody_) {
      reportedNoBody_ = true;
      Debug::LogError("springPush on \"" + name() + "\": bikeBody \"" + bike->name +
                      "\" has no Rigidbody; nothing is pushed");
    }
    return;
  }
  body->AddExplosionForce(strength, centre, radius, 0, ForceMode::Force);
}
