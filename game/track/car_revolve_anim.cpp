#include "game/track/car_revolve_anim.h"

#include "engine/transform.h"

void carRevolveAnim::Update() {
  // Per frame on purpose: it follows the frame rate and goes on while paused.
  transform()->Rotate(engine::Vector3{0, y, z}, engine::Space::Self);
}
