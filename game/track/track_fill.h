#pragma once
// A track filler: every contact sends another object along one world axis to
// a reference object's coordinate on it, with a springy ease.

#include "game/track/fill_move.h"

class TrackFill : public track::FillMove {
 public:
  /// A filler whose move eases with "spring".
  TrackFill();
};
