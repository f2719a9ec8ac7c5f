#pragma once
// Vectors, quaternions, colours, rectangles and the scalar helpers of the game.
// World axes: x right, y up, z away from the viewer (left-handed). Euler angles
// are degrees applied z, then x, then y, and read back in [0, 360).

#include <cmath>
#include <cstdint>

namespace engine {

/// Scalar helpers (angles in degrees unless a name says otherwise).
namespace Mathf {
inline constexpr float PI = 3.14159265358979f;   ///< π
inline constexpr float Deg2Rad = PI / 180.0f;    ///< degrees → radians factor
inline constexpr float Rad2Deg = 180.0f / PI;    ///< radians → degrees factor
inline constexpr float Epsilon = 1.401298e-45f;  ///< smallest positive float
/// Clamps v to [lo, hi].
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
/// Clamps v to [0, 1].
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
/// a + (b − a) × t with t limited to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
/// a + (b − a) × t, t unclamped.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
/// Difference b − a of two angles, in (−180, 180] degrees.
float DeltaAngle(float a, float b);
/// Blend of two angles by t in [0, 1], taking the shorter way round (degrees).
float LerpAngle(float a, float b, float t);
/// Rounds half to even (2.5 → 2, 3.5 → 4).
float Round(float v);
/// Round() as an int.
int RoundToInt(float v);
/// Smallest integer not below v.
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
/// Largest integer not above v.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
/// v repeated into [0, length).
float Repeat(float v, float length);
/// Ping-pong of v between 0 and length.
float PingPong(float v, float length);
/// True when a and b differ by less than a small relative tolerance.
bool Approximately(float a, float b);
/// Sign of v: 1 for v ≥ 0, else −1.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
}  // namespace Mathf

/// A 2-vector (screen positions in pixels, sizes).
struct Vector2 {
  float x = 0, y = 0;  ///< components
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr bool operator==(const Vector2&) const = default;
  /// Length of the vector.
  float magnitude() const { return std::sqrt(x * x + y * y); }
};

/// A 3-vector (metres, unless a field says otherwise).
struct Vector3 {
  float x = 0, y = 0, z = 0;  ///< components
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  Vector3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vector3&) const = default;
  /// Length of the vector.
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  /// Squared length.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  /// Unit vector in the same direction, or zero for a (near) zero vector.
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : Vector3{};
  }
  /// True when no component is NaN or infinite.
  bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

  static constexpr Vector3 zero() { return {0, 0, 0}; }     ///< (0, 0, 0)
  static constexpr Vector3 one() { return {1, 1, 1}; }      ///< (1, 1, 1)
  static constexpr Vector3 up() { return {0, 1, 0}; }       ///< world up
  static constexpr Vector3 down() { return {0, -1, 0}; }    ///< world down
  static constexpr Vector3 right() { return {1, 0, 0}; }    ///< world right
  static constexpr Vector3 left() { return {-1, 0, 0}; }    ///< world left
  static constexpr Vector3 forward() { return {0, 0, 1}; }  ///< away from the viewer
  static constexpr Vector3 back() { return {0, 0, -1}; }    ///< towards the viewer
  /// Dot product.
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  /// Cross product (the usual formula; with left-handed axes, Cross(up, forward) = right).
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  /// Distance between two points.
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  /// a + (b − a) × t with t limited to [0, 1].
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
  /// Component-wise product.
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

/// A rotation as a unit quaternion (x, y, z, w).
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;  ///< components
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quaternion&) const = default;

  /// The identity rotation (looks along +z).
  static constexpr Quaternion identity() { return {}; }
  /// Rotation of angleDeg degrees about axis.
  static Quaternion AngleAxis(float angleDeg, Vector3 axis);
  /// Rotation from Euler angles in degrees (z applied first, then x, then y).
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  /// Rotation from Euler angles in degrees (z, then x, then y).
  static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  /// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  /// Spherical blend by t in [0, 1].
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  /// Normalised linear blend by t in [0, 1] (the shorter way round).
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  /// Inverse of a unit quaternion.
  static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  /// Dot product of the components.
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  /// Angle between two rotations in degrees.
  static float Angle(Quaternion a, Quaternion b);
  /// Euler angles in degrees, each in [0, 360).
  Vector3 eulerAngles() const;
  /// Unit-length copy.
  Quaternion normalized() const;
  /// True when no component is NaN or infinite.
  bool isFinite() const {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
  }

  /// Composition: apply o, then this.
  constexpr Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  /// Rotates a vector.
  constexpr Vector3 operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
  }
};

/// An RGBA colour, components in [0, 1].
struct Color {
  float r = 0, g = 0, b = 0, a = 1;  ///< components
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }          ///< opaque white
  static constexpr Color black() { return {0, 0, 0, 1}; }          ///< opaque black
  static constexpr Color clear() { return {0, 0, 0, 0}; }          ///< transparent black
  static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }  ///< mid grey
};

/// An axis-aligned rectangle: x, y of one corner, width and height (pixels).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  ///< corner and size
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr bool operator==(const Rect&) const = default;
  constexpr float xMin() const { return width < 0 ? x + width : x; }            ///< smaller x edge
  constexpr float xMax() const { return width < 0 ? x : x + width; }            ///< larger x edge
  constexpr float yMin() const { return height < 0 ? y + height : y; }          ///< smaller y edge
  constexpr float yMax() const { return height < 0 ? y : y + height; }          ///< larger y edge
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }  ///< centre point
  /// True when p lies inside: min edges inclusive, max edges exclusive (negative sizes allowed).
  constexpr bool Contains(Vector2 p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
  }
};

/// A ray: origin and unit direction.
struct Ray {
  Vector3 origin;     ///< start point (m)
  Vector3 direction;  ///< unit direction
  /// The point `distance` metres along the ray.
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
