#include "game/track/falling_cube.h"

#include "engine/game_object.h"
#include "game/track/track_common.h"

using namespace engine;

void fallingCube::OnCollisionEnter(const Collision& col) {
  // Every wheel contact starts its own wait: both wheels landing give two pushes.
  if (col.gameObject && track::isWheel(col.gameObject->name)) StartCoroutine(delaytoFall());
}

Routine fallingCube::delaytoFall() {
  co_await WaitForSeconds(secsToWait);
  randomForce = track::dropWithPush(gameObject(), forceVals);
}
