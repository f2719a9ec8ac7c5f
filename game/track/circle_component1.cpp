#include "game/track/circle_component1.h"

#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/track/track_common.h"

using namespace engine;

void circleComponent1::OnCollisionEnter(const Collision& col) {
  // Any toucher starts it, not only the bike's wheels (as the level pieces are authored).
  Debug::Log("col.gameObject.name" + (col.gameObject ? col.gameObject->name : std::string()));
  StartCoroutine(delaytoRotate());
}

Routine circleComponent1::delaytoRotate() {
  co_await WaitForSeconds(delay);
  canRotate = true;
}

void circleComponent1::Update() {
  if (!canRotate) return;
  Transform* target = targetObj.get();
  if (!target) {
    track::reportMissing(reportedTargetObj_, *this, "circleComponent1", "targetObj", "nothing turns");
    return;
  }
  track::approach(transform(), target, duration * Time::deltaTime());
}
