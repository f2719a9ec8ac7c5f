#pragma once
// A track filler: as TrackFill, with the tween facility's default ease.

#include "game/track/fill_move.h"

class TrackFill2 : public track::FillMove {
 public:
  /// A filler whose move takes the tween facility's default ease.
  TrackFill2();
};
