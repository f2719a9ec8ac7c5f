/*
 * Registers the two playtest component types by name, so that the engine knows them.
 */
#include "game/playtest/register_playtest_types.h"

#include "engine/reflection.h"
#include "game/playtest/plan_player.h"

void registerPlaytestTypes(engine::TypeRegistry& r) {
  r.add<planPlayer>("planPlayer");
  r.add<planWheelContact>("planWheelContact");
}
