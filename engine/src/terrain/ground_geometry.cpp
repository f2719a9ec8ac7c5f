#include "terrain/ground_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Joints of the surface whose faces turn by less than this share one normal, so curves made of short
// segments shade smoothly; sharper ones keep a crease.
const float kSmoothCos = std::cos(35.0f * Mathf::Deg2Rad);

// Outward normal of a triangle a, b, c: the engine's winding, counter-clockwise seen from outside in its
// left-handed world, gives cross(c − a, b − a).
Vector3 faceNormal(Vector3 a, Vector3 b, Vector3 c) { return Vector3::Cross(c - a, b - a); }

// The outward normal of the line's segment from p to q (up for the ground, down for a ceiling).
Vector3 segmentNormal(Vector2 p, Vector2 q, bool ground) {
  Vector3 n{p.y - q.y, q.x - p.x, 0};
  return (ground ? n : n * -1.0f).normalized();
}

// Indices a, b, c wound to face `out` as collider triangles are (and Bullet reads them, whose edge
// smoothing takes a triangle's front from its winding): cross(b − a, c − a) points out, the other way
// round from the drawn mesh's.
void addTri(const std::vector<Vector3>& v, std::vector<int>& tris, int a, int b, int c, Vector3 out) {
  if (Vector3::Dot(faceNormal(v[a], v[b], v[c]), out) > 0) std::swap(b, c);
  tris.insert(tris.end(), {a, b, c});
}

// A quad of four new vertices (corners in order round it), wound to face `out`.
void addQuad(Mesh& m, const Vector3 (&p)[4], const Vector3 (&n)[4], const Vector2 (&uv)[4], Vector3 out) {
  const int base = static_cast<int>(m.vertices.size());
  for (int i = 0; i < 4; ++i) {
    m.vertices.push_back(p[i]);
    m.normals.push_back(n[i]);
    m.uv.push_back(uv[i]);
  }
  static constexpr int kAsGiven[6] = {0, 1, 2, 0, 2, 3}, kFlipped[6] = {0, 2, 1, 0, 3, 2};
  const bool flip = Vector3::Dot(faceNormal(p[0], p[1], p[2]), out) < 0;
  for (int k : flip ? kFlipped : kAsGiven) m.triangles.push_back(base + k);
}

void addFlatQuad(Mesh& m, const Vector3 (&p)[4], const Vector2 (&uv)[4], Vector3 out) {
  addQuad(m, p, {out, out, out, out}, uv, out);
}

}  // namespace

float profileHeight(const std::vector<Vector2>& line, float x) {
  if (x <= line.front().x) return line.front().y;
  if (x >= line.back().x) return line.back().y;
  auto it = std::upper_bound(line.begin(), line.end(), x, [](float v, const Vector2& p) { return v < p.x; });
  const Vector2 q = *it, p = *(it - 1);
  return p.y + (q.y - p.y) * (x - p.x) / (q.x - p.x);
}

float lowest(const std::vector<Vector2>& line) {
  float y = line.front().y;
  for (const Vector2& p : line) y = std::min(y, p.y);
  return y;
}

float highest(const std::vector<Vector2>& line) {
  float y = line.front().y;
  for (const Vector2& p : line) y = std::max(y, p.y);
  return y;
}

void addSolidTriangles(const std::vector<Vector2>& line, float flatY, bool ground, float depth,
                       std::vector<Vector3>& verts, std::vector<int>& tris) {
  const float z0 = -depth / 2, z1 = depth / 2;
  const int base = static_cast<int>(verts.size());
  // Four corners per point: on the line at the front and the back, then on the flat face.
  for (const Vector2& p : line) {
    verts.push_back({p.x, p.y, z0});
    verts.push_back({p.x, p.y, z1});
    verts.push_back({p.x, flatY, z0});
    verts.push_back({p.x, flatY, z1});
  }
  auto at = [&](size_t i, int corner) { return base + static_cast<int>(i) * 4 + corner; };
  const Vector3 front{0, 0, -1}, back{0, 0, 1}, flat{0, ground ? -1.0f : 1.0f, 0};
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    const Vector3 n = segmentNormal(line[i], line[i + 1], ground);
    addTri(verts, tris, at(i, 0), at(i, 1), at(i + 1, 1), n);
    addTri(verts, tris, at(i, 0), at(i + 1, 1), at(i + 1, 0), n);
    addTri(verts, tris, at(i, 2), at(i, 0), at(i + 1, 0), front);
    addTri(verts, tris, at(i, 2), at(i + 1, 0), at(i + 1, 2), front);
    addTri(verts, tris, at(i, 3), at(i, 1), at(i + 1, 1), back);
    addTri(verts, tris, at(i, 3), at(i + 1, 1), at(i + 1, 3), back);
    addTri(verts, tris, at(i, 2), at(i + 1, 2), at(i + 1, 3), flat);
    addTri(verts, tris, at(i, 2), at(i + 1, 3), at(i, 3), flat);
  }
  const size_t last = line.size() - 1;
  for (auto [i, out] : {std::pair{size_t{0}, Vector3{-1, 0, 0}}, std::pair{last, Vector3{1, 0, 0}}}) {
    addTri(verts, tris, at(i, 0), at(i, 1), at(i, 3), out);
    addTri(verts, tris, at(i, 0), at(i, 3), at(i, 2), out);
  }
}

void addSolidMesh(const std::vector<Vector2>& line, float flatY, bool ground, float depth, Vector2 uvScale,
                  Mesh& mesh) {
  const float z0 = -depth / 2, z1 = depth / 2;
  const float su = 1 / uvScale.x, sv = 1 / uvScale.y;
  const size_t n = line.size();
  std::vector<Vector3> seg(n - 1);
  for (size_t i = 0; i + 1 < n; ++i) seg[i] = segmentNormal(line[i], line[i + 1], ground);
  // The normal a segment's end at point k takes: shared with the neighbour across a gentle joint.
  auto endNormal = [&](size_t i, size_t k) {
    const size_t other = k == i ? i - 1 : i + 1;
    if ((k == i && i == 0) || other >= n - 1) return seg[i];
    if (Vector3::Dot(seg[i], seg[other]) < kSmoothCos) return seg[i];
    return (seg[i] + seg[other]).normalized();
  };
  const Vector3 front{0, 0, -1}, back{0, 0, 1}, flat{0, ground ? -1.0f : 1.0f, 0};
  float walked = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vector2 p = line[i], q = line[i + 1];
    const float u0 = walked * su, u1 = (walked + (q - p).magnitude()) * su;
    walked += (q - p).magnitude();
    const Vector3 np = endNormal(i, i), nq = endNormal(i, i + 1);
    addQuad(mesh, {{p.x, p.y, z0}, {p.x, p.y, z1}, {q.x, q.y, z1}, {q.x, q.y, z0}}, {np, np, nq, nq},
            {{u0, 0}, {u0, depth * sv}, {u1, depth * sv}, {u1, 0}}, seg[i]);
    for (auto [z, out] : {std::pair{z0, front}, std::pair{z1, back}})
      addFlatQuad(
          mesh, {{p.x, flatY, z}, {p.x, p.y, z}, {q.x, q.y, z}, {q.x, flatY, z}},
          {{p.x * su, flatY * sv}, {p.x * su, p.y * sv}, {q.x * su, q.y * sv}, {q.x * su, flatY * sv}}, out);
    addFlatQuad(mesh, {{p.x, flatY, z0}, {q.x, flatY, z0}, {q.x, flatY, z1}, {p.x, flatY, z1}},
                {{p.x * su, 0}, {q.x * su, 0}, {q.x * su, depth * sv}, {p.x * su, depth * sv}}, flat);
  }
  for (auto [p, out] : {std::pair{line.front(), Vector3{-1, 0, 0}}, std::pair{line.back(), Vector3{1, 0, 0}}})
    addFlatQuad(mesh, {{p.x, p.y, z0}, {p.x, p.y, z1}, {p.x, flatY, z1}, {p.x, flatY, z0}},
                {{0, p.y * sv}, {depth * su, p.y * sv}, {depth * su, flatY * sv}, {0, flatY * sv}}, out);
}

}  // namespace engine
