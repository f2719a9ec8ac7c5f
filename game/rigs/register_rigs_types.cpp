/*
 * Registers the touch and tilt rigs, along with the empty components of older scenes, under their
 * string names. Only three of the types expose fields, and none registers a method.
 */
#include "game/rigs/register_rigs_types.h"

#include "engine/gui.h"
#include "engine/reflection.h"
#include "game/rigs/demo_pad_drive.h"
#include "game/rigs/empty_components.h"
#include "game/rigs/pick_behind.h"
#include "game/rigs/tilt_rigs.h"
#include "game/rigs/touch_rigs.h"

void registerRigTypes(engine::TypeRegistry& r) {
  r.add<demoPadDrive>("demoPadDrive");
  r.add<pickBehind>("pickBehind").field("picture", &pickBehind::picture).field("depth", &pickBehind::depth);
  r.add<multi>("multi");
  r.add<multipletouch>("multipletouch");
  // Only the four picture references are configurable. The flags the rig sets are statics, rebuilt
  // from input every frame, so a configured value would not last.
  r.add<multitouchdemo>("multitouchdemo")
      .field("buttonDrive", &multitouchdemo::buttonDrive)
      .field("buttonDriveBackwards", &multitouchdemo::buttonDriveBackwards)
      .field("buttonTurnLeft", &multitouchdemo::buttonTurnLeft)
      .field("buttonTurnRight", &multitouchdemo::buttonTurnRight);
  r.add<stop>("stop");
  r.add<tiltleft>("tiltleft");
  r.add<tiltrigth>("tiltrigth");
  r.add<accelarate>("accelarate");
  // These flags are registered although no behaviour reads them, so data that names them still
  // finds a matching field.
  r.add<TestScenes>("TestScenes")
      .field("isMenu", &TestScenes::isMenu)
      .field("isLF", &TestScenes::isLF)
      .field("isLC", &TestScenes::isLC)
      .field("isIngame", &TestScenes::isIngame);
  r.add<TempJs>("TempJs");
  r.add<MeshCombineUtility>("MeshCombineUtility");
}
