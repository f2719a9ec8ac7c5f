#pragma once
// How late (positive) or early (negative) a player makes each key change of a plan:
// one draw per step from N(0, sigma), clipped at ±3 sigma, from a generator of its own
// so the game's other randomness keeps its seed. The draws are the seed's standard
// normals times sigma, so one seed at two sigmas errs the same way, only more.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace playtest {

/// `count` errors in seconds for seed `seed` and spread `sigma` (s); all zero when sigma is 0.
std::vector<double> timingErrors(uint64_t seed, size_t count, double sigma);

}  // namespace playtest
