#pragma once
// Sizes its own image to the screen width when it starts: the authored size scaled
// by W / 1280, its lower-left corner at the anchor.

#include "engine/component.h"
#include "game/state/width_scaled_sizing.h"

/// What every fittext shares across scene loads; a run starts it afresh.
struct fittextShared {
  WidthScaledSizing sizing;
};

class fittext : public engine::Behaviour {
 public:
  /// The working values, shared by every fittext (each start overwrites them).
  static inline fittextShared shared;
  static inline WidthScaledSizing& sizing = shared.sizing;

  void Start() override;
};
