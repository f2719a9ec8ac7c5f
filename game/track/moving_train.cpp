#include "game/track/moving_train.h"

#include "engine/transform.h"

void MovingTrain::Update() {
  // Per frame on purpose: it follows the frame rate and goes on while paused.
  transform()->Translate(val, engine::Space::Self);
}
