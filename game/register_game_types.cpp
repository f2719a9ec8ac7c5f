// The one list of the game's component types: each type, its configurable
// fields and its methods callable by name (timed calls, messages).

#include "game/register_game_types.h"

#include "engine/reflection.h"

void registerGameTypes(engine::TypeRegistry& r) { (void)r; }
