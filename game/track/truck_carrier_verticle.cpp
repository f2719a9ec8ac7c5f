#include "game/track/truck_carrier_verticle.h"

#include <limits>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "game/track/track_common.h"

using namespace engine;

void truckCarrierVerticle::OnCollisionEnter(const Collision& col) {
  if (collidedOnce || !col.gameObject || !track::isWheel(col.gameObject->name)) return;
  collidedOnce = true;
  StartCoroutine(delaytoMove());
}

Routine truckCarrierVerticle::delaytoMove() {
  co_await WaitForSeconds(2);
  canMove = true;
  if (GameObject* gate = backGate.get())
    Tween::MoveTo(gate,
                  {.y = gate->transform()->position().y + posToIncrease, .time = 0.2f, .easetype = "spring"});
  else
    track::reportMissing(reportedBackGate_, *this, "truckCarrierVerticle", "backGate", "no gate rises");
}

void truckCarrierVerticle::Update() {
  if (!canMove) return;
  // Frames, not seconds: the count (and the ride below) goes on while the time scale is 0.
  if (count < std::numeric_limits<int>::max()) ++count;
  if (count < 60) return;
  GameObject* marker = targetObj.get();
  if (!marker) {
    track::reportMissing(reportedTargetObj_, *this, "truckCarrierVerticle", "targetObj",
                         "the lift stays put");
    return;
  }
  if (transform()->position().y <= marker->transform()->position().y) {
    transform()->Translate({0, 0, -0.1f}, Space::Self);
    return;
  }
  if (frontGateOpen) return;
  frontGateOpen = true;
  if (GameObject* gate = frontGate.get())
    Tween::MoveTo(gate,
                  {.y = gate->transform()->position().y - posToIncrease, .time = 0.2f, .easetype = "spring"});
  else
    track::reportMissing(reportedFrontGate_, *this, "truckCarrierVerticle", "frontGate", "no gate drops");
}
