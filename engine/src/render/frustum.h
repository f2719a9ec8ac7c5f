#pragma once
// Culling helpers: world-space boxes around transformed meshes and the six
// planes of a view-projection matrix (OpenGL clip space, -w ≤ x, y, z ≤ w).

#include <cmath>

#include "engine/math.h"
#include "render/mat4.h"

namespace engine {

/// An axis-aligned box in world space (m).
struct Bounds {
  Vector3 centre;   ///< middle of the box (m)
  Vector3 extents;  ///< half sizes along x, y, z (m)

  /// The box around a local box [lo, hi] carried by `model`.
  static Bounds transformed(const Mat4& model, Vector3 lo, Vector3 hi) {
    Vector3 c{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
    Vector3 e{(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f};
    Bounds b;
    b.centre = model.transformPoint(c);
    b.extents = {
        std::fabs(model.at(0, 0)) * e.x + std::fabs(model.at(0, 1)) * e.y + std::fabs(model.at(0, 2)) * e.z,
        std::fabs(model.at(1, 0)) * e.x + std::fabs(model.at(1, 1)) * e.y + std::fabs(model.at(1, 2)) * e.z,
        std::fabs(model.at(2, 0)) * e.x + std::fabs(model.at(2, 1)) * e.y + std::fabs(model.at(2, 2)) * e.z};
    return b;
  }
  /// Squared distance from p to the nearest point of the box (0 inside) (m²).
  float sqrDistanceTo(Vector3 p) const {
    auto d = [](float v, float c, float e) {
      float o = std::fabs(v - c) - e;
      return o > 0 ? o * o : 0.0f;
    };
    return d(p.x, centre.x, extents.x) + d(p.y, centre.y, extents.y) + d(p.z, centre.z, extents.z);
  }
};

/// The view volume of a view-projection matrix as six inward-facing planes.
struct Frustum {
  float planes[6][4] = {};  ///< a x + b y + c z + d ≥ 0 inside

  /// The planes of `viewProj` (left, right, bottom, top, near, far).
  static Frustum fromMatrix(const Mat4& m) {
    Frustum f;
    for (int i = 0; i < 3; ++i)
      for (int s = 0; s < 2; ++s) {
        float sign = s == 0 ? 1.0f : -1.0f;
        float* p = f.planes[i * 2 + s];
        for (int c = 0; c < 4; ++c) p[c] = m.at(3, c) + sign * m.at(i, c);
      }
    return f;
  }
  /// False only when the box lies wholly outside one plane (conservative: may keep a box just outside).
  bool intersects(const Bounds& b) const {
    for (const auto& p : planes) {
      float dist = p[0] * b.centre.x + p[1] * b.centre.y + p[2] * b.centre.z + p[3];
      float reach =
          std::fabs(p[0]) * b.extents.x + std::fabs(p[1]) * b.extents.y + std::fabs(p[2]) * b.extents.z;
      if (dist < -reach) return false;
    }
    return true;
  }
};

}  // namespace engine
