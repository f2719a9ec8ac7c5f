#pragma once
// One subscription: who listens (by instance id) and which method it wants called.

#include <string>

#include "engine/game_object.h"
#include "engine/object.h"

class EventListener {
 public:
  std::string name;                          ///< the listener's instance id in decimal: its identity
  engine::Ref<engine::GameObject> listener;  ///< the subscribed object (null once destroyed)
  std::string function;                      ///< method sent as a message on dispatch
};
