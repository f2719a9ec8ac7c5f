#include "engine/random.h"

#include <random>
#include <sstream>

#include "core/context.h"

// The generator lives in the context (seeded by each engine); draws use it directly, not
// std::uniform_*_distribution, so a seed gives the same draws with every standard library.

namespace engine {
namespace {
uint64_t below(uint64_t n) {  // uniform in [0, n) without modulo bias
  uint64_t limit = UINT64_MAX - UINT64_MAX % n;
  uint64_t v;
  do v = context().random();
  while (v >= limit);
  return v % n;
}
}  // namespace

void Random::InitState(uint64_t seed) { context().random.seed(seed); }

int Random::Range(int a, int b) {
  if (a == b) return a;
  // Widen first: the span of two ints does not fit an int.
  int64_t lo = a < b ? a : int64_t{b} + 1;
  int64_t hi = a < b ? int64_t{b} - 1 : a;
  return static_cast<int>(lo + static_cast<int64_t>(below(static_cast<uint64_t>(hi - lo + 1))));
}

float Random::value() {
  return static_cast<float>(context().random() >> 40) / static_cast<float>((1u << 24) - 1);
}

std::string Random::SaveState() {
  std::ostringstream out;
  out << context().random;
  return out.str();
}

bool Random::RestoreState(std::string_view state) {
  std::istringstream in{std::string(state)};
  std::mt19937_64 g;
  in >> g;
  if (in.fail()) return false;
  in >> std::ws;
  if (!in.eof()) return false;
  context().random = g;
  return true;
}

float Random::Range(float a, float b) { return a + (b - a) * value(); }

}  // namespace engine
