// Fuzz target: ghost file bytes through the ghost decoder. What it takes must
// encode back to the same bytes, and every pose it plays must be finite.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "game/bests/ghost_track.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto t = GhostTrack::decode(bytes, "fuzz.ghost");
  if (!t) return 0;
  if (t->encode() != bytes) {
    std::fprintf(stderr, "ghost decoder: a ghost it read does not encode back to its bytes\n");
    std::abort();
  }
  const double end = t->lengthInSteps();
  for (double steps : {0.0, 2.5, end / 2, end, end + 100}) {
    for (size_t part = 0; part < t->parts.size() && part < 8; ++part) {
      const GhostPose p = t->pose(part, steps);
      const float q = p.rotation.x * p.rotation.x + p.rotation.y * p.rotation.y +
                      p.rotation.z * p.rotation.z + p.rotation.w * p.rotation.w;
      if (!p.position.isFinite() || !std::isfinite(q) || std::fabs(q - 1) > 1e-3f) {
        std::fprintf(stderr,
                     "ghost decoder: part %zu at %g steps plays a pose that is not finite or not a turn\n",
                     part, steps);
        std::abort();
      }
    }
  }
  return 0;
}
