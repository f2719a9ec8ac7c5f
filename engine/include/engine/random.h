#pragma once
// The engine's one shared random source; `--seed` makes runs repeatable.

#include <cstdint>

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
}  // namespace Random

}  // namespace engine
