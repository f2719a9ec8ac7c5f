#include "game/track/falling_cube.h"

#include <cmath>

#include "engine/game_object.h"
#include "game/audio/ride_sounds.h"
#include "game/track/track_common.h"

using namespace engine;

void fallingCube::OnCollisionEnter(const Collision& col) {
  // Every wheel contact starts its own wait: both wheels landing give two pushes.
  if (col.gameObject && track::isWheel(col.gameObject->name)) {
    StartCoroutine(delaytoFall());
  } else if (randomForce != 0) {
    // Dropped, and now hitting the ground or another block: a knock as loud as the blow.
    float speed = col.relativeVelocity.magnitude();
    if (!col.contacts.empty()) speed = std::fabs(Vector3::Dot(col.relativeVelocity, col.contacts[0].normal));
    if (speed > kKnockSpeed) RideSounds::pieceSound(RideSounds::Piece::Block, speed / 10);
  }
}

Routine fallingCube::delaytoFall() {
  co_await WaitForSeconds(secsToWait);
  randomForce = track::dropWithPush(gameObject(), forceVals);
}
