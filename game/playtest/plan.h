#pragma once
// A play plan: what a practised player does on a level, as a list of key changes
// each cued by something the screen shows (how far the bike has come, whether it
// is in the air, stopped or moving), never by the clock. docs/levels.md fixes the
// model; tools/playtest/ makes plans from recorded rides.
//
//   # comment
//   at x 42.5: +Up               x: metres of the frame's x from the level's start marker
//   at x 42.5 +0.30: -Down +Up   a delay (s) after the cue
//   when air: +Left              air, landed, stopped, moving
//   when landed +0.20: -Left
//   when pitch above 25: -Left   the frame's nose-up angle (degrees, -180 to 180) passes a value
//   when pitch below -10: -Right
//
// Keys: Up throttle, Down brake, Left lean back, Right lean forward; `+` presses, `-` releases.

#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace playtest {

/// What a step waits for.
enum class Cue {
  Position,    ///< the frame's x reaches `x`
  Air,         ///< no wheel touches anything
  Landed,      ///< a wheel touches something
  Stopped,     ///< the frame moves slower than kStoppedSpeed
  Moving,      ///< the frame moves at kStoppedSpeed or faster
  PitchAbove,  ///< the frame's pitch is at or above `degrees`
  PitchBelow,  ///< the frame's pitch is at or below `degrees`
};

/// Below this speed the bike counts as stopped (m/s).
inline constexpr double kStoppedSpeed = 0.5;
/// The shortest time between two key changes a player makes (s).
inline constexpr double kMinGap = 0.15;

/// One key pressed (down) or released.
struct KeyChange {
  std::string key;   ///< "Up", "Down", "Left" or "Right"
  bool down = true;  ///< true presses, false releases
  bool operator==(const KeyChange&) const = default;
};

/// One line of a plan: a cue, an optional delay after it, and the keys changed together.
struct Step {
  Cue cue = Cue::Position;
  double x = 0;        ///< for Cue::Position: metres from the start marker
  double degrees = 0;  ///< for the pitch cues: nose up positive (degrees)
  double delay = 0;    ///< seconds after the cue (>= 0)
  std::vector<KeyChange> keys;
  int line = 0;  ///< line number in its file (1-based)
};

/// A whole plan, steps in the order they are played.
struct Plan {
  std::vector<Step> steps;
};

/// Parses plan text; `name` (a file name) starts every error: "NAME:LINE: what is wrong".
engine::Result<Plan> parsePlan(std::string_view text, std::string_view name);
/// Reads and parses a plan file.
engine::Result<Plan> loadPlan(const std::string& path);
/// The text of one step as a plan line ("at x 42.500 +0.300: -Down +Up").
std::string formatStep(const Step& step);
/// The name of a cue as plans write it ("air", "landed", "stopped", "moving", "pitch above", "pitch below";
/// "x" for a position).
std::string_view cueName(Cue cue);

}  // namespace playtest
