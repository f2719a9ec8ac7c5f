/*
 * Adds EventManager to the type registry, exposing its four switches as fields under their member
 * names so they can be looked up by string.
 */
#include "game/events/register_events_types.h"

#include "engine/gui.h"
#include "engine/reflection.h"
#include "game/events/event_manager.h"

void registerEventTypes(engine::TypeRegistry& r) {
  r.add<EventManager>("EventManager")
      .field("allowSingleton", &EventManager::allowSingleton)
      .field("allowWarningOutputs", &EventManager::allowWarningOutputs)
      .field("allowDebugOutputs", &EventManager::allowDebugOutputs)
      .field("allowAutoCleanUp", &EventManager::allowAutoCleanUp);
}
