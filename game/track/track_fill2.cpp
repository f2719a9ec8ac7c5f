// The plain filler: the shared move with whatever ease the tween facility
// defaults to, so it follows the facility if that default ever changes.

#include "game/track/track_fill2.h"

namespace {
constexpr track::FillEase kDefault{"TrackFill2", nullptr};
}  // namespace

TrackFill2::TrackFill2() : FillMove(kDefault) {}
