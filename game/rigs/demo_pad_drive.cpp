/*
 * Compares the drive flag with last frame's copy and writes the throttle only when they differ,
 * leaving it alone in between.
 */
#include "game/rigs/demo_pad_drive.h"

#include "game/legacy/bikemove.h"
#include "game/rigs/touch_rigs.h"

void demoPadDrive::Update() {
  const bool driving = multitouchdemo::accelG;
  if (driving && !wasDriving_) bikemove_3::accelarate = true;
  if (!driving && wasDriving_) bikemove_3::accelarate = false;
  wasDriving_ = driving;
  if (multitouchdemo::deAccelG) bikemove_3::brake = true;
}
