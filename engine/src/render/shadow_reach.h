#pragma once
// Whether a caster's shadow can reach a receiver. The shadow-map lookup is the
// dearest part of a lit fragment in a software driver, and a side-view level has
// large receivers no caster can shade: ground towards the viewer when the sun
// shines away from him. A receiver that no drawn caster can reach is drawn with the
// shader without the lookup, which gives the same picture: every lookup on it
// would have answered "lit".
//
// Test: the caster's shadow volume is its box swept along the light; it meets the
// receiver's box exactly when the ray t · dir, t ≥ 0, meets the box
// receiver − caster (their Minkowski difference, again a box). Both boxes are
// world bounds around the meshes, so the answer errs only towards "may reach".
//
// A large receiver that shadows reach only in part (the ground beside the track)
// reads the map only there: the renderer draws that part, seen on screen, with the
// lookup, and the rest without.

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/math.h"
#include "render/frustum.h"

namespace engine {

/// The part of `receiver` the shadow of `caster`, thrown along `lightDir` (unit, the way the light travels),
/// may fall on, both grown by `margin` (m) for the shadow map's filter footprint and texel size; nothing when
/// the shadow cannot reach it. The caster's box meets the receiver's while it is carried from t0 · dir to
/// t1 · dir, so the shadow lies in the box around those two places, cut to the receiver's.
inline std::optional<Bounds> shadowReach(const Bounds& receiver, const Bounds& caster, Vector3 lightDir,
                                         float margin) {
  const float c[3] = {receiver.centre.x - caster.centre.x, receiver.centre.y - caster.centre.y,
                      receiver.centre.z - caster.centre.z};
  const float e[3] = {receiver.extents.x + caster.extents.x + margin,
                      receiver.extents.y + caster.extents.y + margin,
                      receiver.extents.z + caster.extents.z + margin};
  const float d[3] = {lightDir.x, lightDir.y, lightDir.z};
  float tMin = 0, tMax = INFINITY;
  for (int k = 0; k < 3; ++k) {
    const float lo = c[k] - e[k], hi = c[k] + e[k];
    if (std::fabs(d[k]) < 1e-6f) {
      if (lo > 0 || hi < 0) return std::nullopt;
      continue;
    }
    float t0 = lo / d[k], t1 = hi / d[k];
    if (t0 > t1) std::swap(t0, t1);
    tMin = std::max(tMin, t0);
    tMax = std::min(tMax, t1);
    if (tMin > tMax) return std::nullopt;
  }
  const float cc[3] = {caster.centre.x, caster.centre.y, caster.centre.z};
  const float ce[3] = {caster.extents.x + margin, caster.extents.y + margin, caster.extents.z + margin};
  const float rc[3] = {receiver.centre.x, receiver.centre.y, receiver.centre.z};
  const float re[3] = {receiver.extents.x + margin, receiver.extents.y + margin, receiver.extents.z + margin};
  float lo[3], hi[3];
  for (int k = 0; k < 3; ++k) {
    const float a = cc[k] + d[k] * tMin, b = cc[k] + d[k] * tMax;
    lo[k] = std::max(std::min(a, b) - ce[k], rc[k] - re[k]);
    hi[k] = std::min(std::max(a, b) + ce[k], rc[k] + re[k]);
  }
  Bounds out;
  out.centre = {(lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f, (lo[2] + hi[2]) * 0.5f};
  out.extents = {std::max(0.0f, (hi[0] - lo[0]) * 0.5f), std::max(0.0f, (hi[1] - lo[1]) * 0.5f),
                 std::max(0.0f, (hi[2] - lo[2]) * 0.5f)};
  return out;
}

/// True when the shadow of `caster` may fall on `receiver` (see shadowReach).
inline bool shadowMayReach(const Bounds& receiver, const Bounds& caster, Vector3 lightDir, float margin) {
  return shadowReach(receiver, caster, lightDir, margin).has_value();
}

/// The smallest box holding both.
inline Bounds boundsUnion(const Bounds& a, const Bounds& b) {
  const Vector3 lo{std::min(a.centre.x - a.extents.x, b.centre.x - b.extents.x),
                   std::min(a.centre.y - a.extents.y, b.centre.y - b.extents.y),
                   std::min(a.centre.z - a.extents.z, b.centre.z - b.extents.z)};
  const Vector3 hi{std::max(a.centre.x + a.extents.x, b.centre.x + b.extents.x),
                   std::max(a.centre.y + a.extents.y, b.centre.y + b.extents.y),
                   std::max(a.centre.z + a.extents.z, b.centre.z + b.extents.z)};
  Bounds u;
  u.centre = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
  u.extents = {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f};
  return u;
}

}  // namespace engine
