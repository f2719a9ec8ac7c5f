#include "game/track/angle_rotate_trigger.h"

#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/track/track_common.h"

using namespace engine;

void AngleRotateTrigger::OnCollisionEnter(const Collision& col) {
  // Any toucher starts it, not only the bike's wheels (as the level pieces are authored).
  Debug::Log("col.gameObject.name" + (col.gameObject ? col.gameObject->name : std::string()));
  StartCoroutine(delaytoRotate());
}

Routine AngleRotateTrigger::delaytoRotate() {
  co_await WaitForSeconds(delay);
  canRotate = true;
}

void AngleRotateTrigger::Update() {
  if (!canRotate) return;
  GameObject* mover = objectToMove.get();
  if (!mover) {
    track::reportMissing(reportedObjectToMove_, *this, "AngleRotateTrigger", "objectToMove", "nothing turns");
    return;
  }
  Transform* target = targetObj.get();
  if (!target) {
    track::reportMissing(reportedTargetObj_, *this, "AngleRotateTrigger", "targetObj", "nothing turns");
    return;
  }
  track::approach(mover->transform(), target, duration * Time::deltaTime());
}
