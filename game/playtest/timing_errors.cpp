#include "game/playtest/timing_errors.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace playtest {

std::vector<double> timingErrors(uint64_t seed, size_t count, double sigma) {
  // mt19937_64's sequence is fixed by the standard; the normal is made here (Box-Muller) because
  // std::normal_distribution may differ between standard libraries, and a seed must ride the same.
  std::mt19937_64 gen(seed);
  auto uniform = [&gen] { return (static_cast<double>(gen() >> 11) + 0.5) * 0x1.0p-53; };  // in (0, 1)
  std::vector<double> out;
  out.reserve(count);
  constexpr double kTwoPi = 6.283185307179586;
  while (out.size() < count) {
    const double r = std::sqrt(-2.0 * std::log(uniform())), a = kTwoPi * uniform();
    for (double z : {r * std::cos(a), r * std::sin(a)})
      if (out.size() < count) out.push_back(std::clamp(z, -3.0, 3.0) * sigma);
  }
  return out;
}

}  // namespace playtest
