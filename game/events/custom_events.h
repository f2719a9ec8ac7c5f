#pragma once
// A ready-made event with a named type constant for callers that want one.

#include <string>
#include <utility>

#include "game/events/custom_event.h"

class CustomEvents : public CustomEvent {
 public:
  /// A sample event type; nothing in the game raises it.
  static inline const std::string event01 = "testevent";

  /// An event of `eventType` with no arguments.
  explicit CustomEvents(std::string eventType) : CustomEvent(std::move(eventType)) {}
};
