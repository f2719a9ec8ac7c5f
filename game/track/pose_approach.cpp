// One implementation for both turning pieces, so the wait, the contact log line
// and the per-frame step cannot drift apart; the registered piece only says
// which object moves. Any toucher starts it, not only the bike's wheels, as the
// level pieces are authored.

#include "game/track/pose_approach.h"

#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/track/track_common.h"

using namespace engine;

namespace track {

void PoseApproach::OnCollisionEnter(const Collision& col) {
  Debug::Log("col.gameObject.name" + (col.gameObject ? col.gameObject->name : std::string()));
  StartCoroutine(delaytoRotate());
}

Routine PoseApproach::delaytoRotate() {
  co_await WaitForSeconds(delay);
  canRotate = true;
}

void PoseApproach::step(Transform* mover) {
  Transform* target = targetObj.get();
  if (!target) {
    reportMissing(reportedTargetObj_, *this, type_, "targetObj", "nothing turns");
    return;
  }
  approach(mover, target, duration * Time::deltaTime());
}

}  // namespace track
