#pragma once
// The level-failed popup. Only the flag the ride reads lives here so far; the
// popup's buttons arrive with the popups.

#include "engine/component.h"

class TryAgainPop : public engine::Behaviour {
 public:
  /// True while the try-again popup is being shown (the level controller draws no HUD then).
  static inline bool showingTryAgain = false;
};
