#pragma once
// The engine's one shared random source; `--seed` makes runs repeatable.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// Shared pseudo-random source (deterministic for a given seed).
namespace Random {
/// Restarts the sequence from `seed`.
void InitState(uint64_t seed);
/// Integer in [a, b) for a < b; for a > b, in [b + 1, a]; a when a == b.
int Range(int a, int b);
/// Float in [a, b] (inclusive both ends).
float Range(float a, float b);
/// Float in [0, 1].
float value();
/// The generator's whole state as text, to repeat its draws later (replays).
std::string SaveState();
/// Puts the generator back to a state SaveState() gave; false (state unchanged) for text that is not one.
bool RestoreState(std::string_view state);
}  // namespace Random

}  // namespace engine
