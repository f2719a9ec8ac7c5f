// The platform moves another object, so it checks that object before the
// shared step checks the target.

#include "game/track/angle_rotate_trigger.h"

#include "engine/game_object.h"
#include "game/track/track_common.h"

using namespace engine;

void AngleRotateTrigger::Update() {
  if (!started()) return;
  GameObject* mover = objectToMove.get();
  if (!mover) {
    track::reportMissing(reportedObjectToMove_, *this, logName(), "objectToMove", "nothing turns");
    return;
  }
  step(mover->transform());
}
