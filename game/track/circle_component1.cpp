// The piece moves its own object, which always exists while it runs.

#include "game/track/circle_component1.h"

void circleComponent1::Update() {
  if (started()) step(transform());
}
