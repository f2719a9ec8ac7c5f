// The springy filler: the shared move with the "spring" ease.

#include "game/track/track_fill.h"

namespace {
constexpr track::FillEase kSpring{"TrackFill", "spring"};
}  // namespace

TrackFill::TrackFill() : FillMove(kSpring) {}
