#pragma once
// A column-major 4 × 4 matrix for the renderer. World space is left-handed
// (z away from the viewer); the projections map view-space +z into the screen,
// which is what OpenGL's depth range expects, so nothing is mirrored.

#include <cmath>

#include "engine/math.h"

namespace engine {

struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }

  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int rr = 0; rr < 4; ++rr) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += at(rr, k) * o.at(k, c);
        r.at(rr, c) = s;
      }
    return r;
  }
  Vector3 transformPoint(Vector3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
  }

  // Translation × rotation × scale.
  static Mat4 trs(Vector3 t, Quaternion q, Vector3 s) {
    Mat4 r;
    Vector3 ax = q * Vector3{1, 0, 0}, ay = q * Vector3{0, 1, 0}, az = q * Vector3{0, 0, 1};
    r.at(0, 0) = ax.x * s.x;
    r.at(1, 0) = ax.y * s.x;
    r.at(2, 0) = ax.z * s.x;
    r.at(0, 1) = ay.x * s.y;
    r.at(1, 1) = ay.y * s.y;
    r.at(2, 1) = ay.z * s.y;
    r.at(0, 2) = az.x * s.z;
    r.at(1, 2) = az.y * s.z;
    r.at(2, 2) = az.z * s.z;
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
  }
  // The inverse of a rigid pose: world → the pose's own axes.
  static Mat4 view(Vector3 eye, Quaternion q) {
    Mat4 r;
    Quaternion inv = Quaternion::Inverse(q);
    Vector3 ax = inv * Vector3{1, 0, 0}, ay = inv * Vector3{0, 1, 0}, az = inv * Vector3{0, 0, 1};
    r.at(0, 0) = ax.x;
    r.at(1, 0) = ax.y;
    r.at(2, 0) = ax.z;
    r.at(0, 1) = ay.x;
    r.at(1, 1) = ay.y;
    r.at(2, 1) = ay.z;
    r.at(0, 2) = az.x;
    r.at(1, 2) = az.y;
    r.at(2, 2) = az.z;
    Vector3 t = inv * (-eye);
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
  }
  static Mat4 perspective(float fovYDeg, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovYDeg * 0.5f * Mathf::Deg2Rad);
    r.at(0, 0) = t / aspect;
    r.at(1, 1) = t;
    r.at(2, 2) = (f + n) / (f - n);
    r.at(2, 3) = -2 * f * n / (f - n);
    r.at(3, 2) = 1;
    r.at(3, 3) = 0;
    return r;
  }
  static Mat4 ortho(float l, float r_, float b, float t, float n, float f) {
    Mat4 r;
    r.at(0, 0) = 2 / (r_ - l);
    r.at(1, 1) = 2 / (t - b);
    r.at(2, 2) = 2 / (f - n);
    r.at(0, 3) = -(r_ + l) / (r_ - l);
    r.at(1, 3) = -(t + b) / (t - b);
    r.at(2, 3) = -(f + n) / (f - n);
    return r;
  }
  // The upper 3 × 3 of the inverse transpose (for normals), in a Mat4.
  Mat4 normalMatrix() const {
    float a = at(0, 0), b = at(0, 1), c = at(0, 2), d = at(1, 0), e = at(1, 1), f = at(1, 2), g = at(2, 0),
          h = at(2, 1), i = at(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    Mat4 r;
    if (std::fabs(det) < 1e-12f) return r;
    float k = 1 / det;
    // Inverse transpose = cofactor matrix / det.
    r.at(0, 0) = A * k;
    r.at(0, 1) = B * k;
    r.at(0, 2) = C * k;
    r.at(1, 0) = -(b * i - c * h) * k;
    r.at(1, 1) = (a * i - c * g) * k;
    r.at(1, 2) = -(a * h - b * g) * k;
    r.at(2, 0) = (b * f - c * e) * k;
    r.at(2, 1) = -(a * f - c * d) * k;
    r.at(2, 2) = (a * e - b * d) * k;
    return r;
  }
};

}  // namespace engine
