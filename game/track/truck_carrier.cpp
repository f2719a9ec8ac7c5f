#include "game/track/truck_carrier.h"

#include <limits>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "game/track/track_common.h"

using namespace engine;

void truckCarrier::OnCollisionEnter(const Collision& col) {
  if (collidedOnce || !col.gameObject || !track::isWheel(col.gameObject->name)) return;
  collidedOnce = true;
  StartCoroutine(delaytoMove());
}

Routine truckCarrier::delaytoMove() {
  co_await WaitForSeconds(2);
  canMove = true;
  if (GameObject* gate = backGate.get())
    Tween::MoveTo(gate,
                  {.y = gate->transform()->position().y + posToIncrease, .time = 0.2f, .easetype = "spring"});
  else
    track::reportMissing(reportedBackGate_, *this, "truckCarrier", "backGate", "no gate rises");
}

void truckCarrier::Update() {
  if (!canMove) return;
  // Frames, not seconds: the count (and the ride below) goes on while the time scale is 0.
  if (count < std::numeric_limits<int>::max()) ++count;
  if (count < 60) return;
  GameObject* marker = targetObj.get();
  if (!marker) {
    track::reportMissing(reportedTargetObj_, *this, "truckCarrier", "targetObj", "the carrier stays put");
    return;
  }
  if (transform()->position().x <= marker->transform()->position().x) {
    transform()->Translate({0.1f, 0, 0}, Space::Self);
    return;
  }
  if (frontGateOpen) return;
  frontGateOpen = true;
  if (GameObject* gate = frontGate.get())
    Tween::MoveTo(gate,
                  {.y = gate->transform()->position().y - posToIncrease, .time = 0.2f, .easetype = "spring"});
  else
    track::reportMissing(reportedFrontGate_, *this, "truckCarrier", "frontGate", "no gate drops");
}
