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

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math.h"
#include "render/frustum.h"

namespace engine {

/// True when the shadow of `caster`, thrown along `lightDir` (unit, the way the light travels), may fall
/// on `receiver`; both grown by `margin` (m) for the shadow map's filter footprint and texel size.
inline bool shadowMayReach(const Bounds& receiver, const Bounds& caster, Vector3 lightDir, float margin) {
  const float c[3] = {receiver.centre.x - caster.centre.x, receiver.centre.y - caster.centre.y,
                      receiver.centre.z - caster.centre.z};
  const float e[3] = {receiver.extents.x + caster.extents.x + margin, receiver.extents.y + caster.extents.y + margin,
                      receiver.extents.z + caster.extents.z + margin};
  const float d[3] = {lightDir.x, lightDir.y, lightDir.z};
  float tMin = 0, tMax = INFINITY;
  for (int k = 0; k < 3; ++k) {
    const float lo = c[k] - e[k], hi = c[k] + e[k];
    if (std::fabs(d[k]) < 1e-6f) {
      if (lo > 0 || hi < 0) return false;
      continue;
    }
    float t0 = lo / d[k], t1 = hi / d[k];
    if (t0 > t1) std::swap(t0, t1);
    tMin = std::max(tMin, t0);
    tMax = std::min(tMax, t1);
    if (tMin > tMax) return false;
  }
  return true;
}

}  // namespace engine
