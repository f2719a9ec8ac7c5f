// The one list of the game's component types: each type, its configurable
// fields and its methods callable by name (timed calls, messages). Grouped by
// subsystem; within a group, in the order the types appear in their folder.

#include "game/register_game_types.h"

#include "engine/reflection.h"

using engine::TypeRegistry;

void registerGameTypes(TypeRegistry& r) {
  // ---- state (game/state) ----
  // ---- ride (game/ride) ----
  // ---- track (game/track) ----
  // ---- results (game/results) ----
  // ---- frontend (game/frontend) ----
  // ---- promo (game/promo) ----
  // ---- events (game/events) ----
  // ---- rigs (game/rigs) ----
  // ---- audio (game/audio) ----
  // ---- services (game/services) ----
  // ---- legacy (game/legacy) ----
  (void)r;
}
