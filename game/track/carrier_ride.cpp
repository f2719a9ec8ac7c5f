// One implementation for both carriers, so the flat one and the lift cannot
// drift apart: the ride counts frames, not seconds (it goes on while the time
// scale is 0), steps a fixed distance per frame and is moved by setting its
// position, never by forces. Only the measured axis, the step and the log
// texts come from the registered carrier.

#include "game/track/carrier_ride.h"

#include <limits>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "game/track/track_common.h"

using namespace engine;

namespace track {

void CarrierRide::OnCollisionEnter(const Collision& col) {
  if (collidedOnce || !col.gameObject || !isWheel(col.gameObject->name)) return;
  collidedOnce = true;
  StartCoroutine(delaytoMove());
}

Routine CarrierRide::delaytoMove() {
  co_await WaitForSeconds(2);
  canMove = true;
  if (GameObject* gate = backGate.get())
    Tween::MoveTo(gate,
                  {.y = gate->transform()->position().y + posToIncrease, .time = 0.2f, .easetype = "spring"});
  else
    reportMissing(reportedBackGate_, *this, axis_.type, "backGate", "no gate rises");
}

void CarrierRide::Update() {
  if (!canMove) return;
  if (count < std::numeric_limits<int>::max()) ++count;
  if (count < 60) return;
  GameObject* marker = targetObj.get();
  if (!marker) {
    reportMissing(reportedTargetObj_, *this, axis_.type, "targetObj", axis_.stuck);
    return;
  }
  if (transform()->position().*axis_.measured <= marker->transform()->position().*axis_.measured) {
    transform()->Translate(axis_.step, Space::Self);
    return;
  }
  if (frontGateOpen) return;
  frontGateOpen = true;
  if (GameObject* gate = frontGate.get())
    Tween::MoveTo(gate,
                  {.y = gate->transform()->position().y - posToIncrease, .time = 0.2f, .easetype = "spring"});
  else
    reportMissing(reportedFrontGate_, *this, axis_.type, "frontGate", "no gate drops");
}

}  // namespace track
