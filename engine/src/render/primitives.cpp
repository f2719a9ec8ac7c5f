/*
 * Builds each mesh in two passes: the shape functions append vertices and indices to a MeshData,
 * then orientAndBound settles the winding and measures the box. Quads make the flat shapes, a
 * profile turned about y makes the round ones, and the cylinder adds two discs to close its ends.
 * primitiveDetailFor picks an index into kPrimitiveDetails, which buildPrimitive turns into
 * segment and row counts.
 */
#include "render/primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// The corners run origin, + du, + du + dv, + dv, so u grows along du and v along dv. The normal is
// stored as given, not derived from the two edges.
void addQuad(MeshData& m, Vector3 origin, Vector3 du, Vector3 dv, Vector3 n) {
  // Taken before the push so the indices count from this quad's first corner; a box's second quad
  // starts at 4.
  auto base = static_cast<uint32_t>(m.vertices.size());
  Vector3 c[4] = {origin, origin + du, origin + du + dv, origin + dv};
  float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i)
    m.vertices.push_back({c[i].x, c[i].y, c[i].z, n.x, n.y, n.z, uv[i][0], uv[i][1]});
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

MeshData box() {
  MeshData m;
  const float h = 0.5f;
  addQuad(m, {-h, -h, -h}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});  // front (towards the viewer)
  addQuad(m, {h, -h, h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1});    // back
  addQuad(m, {-h, -h, h}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0});  // left
  addQuad(m, {h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});    // right
  addQuad(m, {-h, h, -h}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});    // top
  addQuad(m, {-h, -h, h}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0});  // bottom
  return m;
}

// A surface of revolution about y: profile points (radius, y, normal r, normal y).
MeshData lathe(const std::vector<std::array<float, 4>>& profile, int segments) {
  MeshData m;
  // s runs up to and including `segments`: the last column repeats the first one's position with u
  // = 1 instead of 0, so the texture does not run backwards across the seam.
  for (size_t i = 0; i < profile.size(); ++i)
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
      float ca = std::cos(a), sa = std::sin(a);
      auto [r, y, nr, ny] = profile[i];
      // v divides by the point count less one, so a profile needs at least two points.
      m.vertices.push_back({r * ca, y, r * sa, nr * ca, ny, nr * sa, static_cast<float>(s) / segments,
                            static_cast<float>(i) / static_cast<float>(profile.size() - 1)});
    }
  auto row = static_cast<uint32_t>(segments + 1);
  for (uint32_t i = 0; i + 1 < profile.size(); ++i)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      // With 24 segments a row holds 25 vertices, so i = 1, s = 2 gives a = 27, b = 28, c = 52, d
      // = 53.
      uint32_t a = i * row + s, b = a + 1, c = a + row, d = c + 1;
      for (uint32_t k : {a, c, b, b, c, d}) m.indices.push_back(k);
    }
  return m;
}

// The rim has its own vertices even where a lathe row lies in the same place: the normals differ,
// which keeps the edge sharp.
void addDisc(MeshData& m, float y, float r, float ny, int segments) {
  auto centre = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({0, y, 0, 0, ny, 0, 0.5f, 0.5f});
  for (int s = 0; s <= segments; ++s) {
    float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
    m.vertices.push_back({r * std::cos(a), y, r * std::sin(a), 0, ny, 0, 0.5f + 0.5f * std::cos(a),
                          0.5f + 0.5f * std::sin(a)});
  }
  for (int s = 0; s < segments; ++s) {
    m.indices.push_back(centre);
    m.indices.push_back(centre + 1 + static_cast<uint32_t>(s));
    m.indices.push_back(centre + 2 + static_cast<uint32_t>(s));
  }
}

// Seen from outside, a front face runs counter-clockwise on screen; in left-handed world space that is a
// triangle whose right-handed cross product points against its outward normal. The lathe and the discs are
// easier to write one way round, so every triangle is brought into that order here.
void orientAndBound(MeshData& m) {
  auto pos = [&](uint32_t i) { return Vector3{m.vertices[i].px, m.vertices[i].py, m.vertices[i].pz}; };
  for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    Vector3 a = pos(m.indices[t]), b = pos(m.indices[t + 1]), c = pos(m.indices[t + 2]);
    const MeshVertex& va = m.vertices[m.indices[t]];
    const MeshVertex& vb = m.vertices[m.indices[t + 1]];
    const MeshVertex& vc = m.vertices[m.indices[t + 2]];
    // The sum needs no scaling, since only the sign of the dot product counts.
    Vector3 n{va.nx + vb.nx + vc.nx, va.ny + vb.ny + vc.ny, va.nz + vb.nz + vc.nz};
    // Both cylinder discs are fanned the same way, with a cross product along -y: the top one (ny
    // = 1) stays, the bottom one (ny = -1) is swapped.
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), n) > 0) std::swap(m.indices[t + 1], m.indices[t + 2]);
  }
  // Starting from vertex 0 needs a mesh with at least one vertex.
  m.boundsMin = m.boundsMax = pos(0);
  for (uint32_t i = 1; i < m.vertices.size(); ++i) {
    Vector3 p = pos(i);
    m.boundsMin = {std::min(m.boundsMin.x, p.x), std::min(m.boundsMin.y, p.y), std::min(m.boundsMin.z, p.z)};
    m.boundsMax = {std::max(m.boundsMax.x, p.x), std::max(m.boundsMax.y, p.y), std::max(m.boundsMax.z, p.z)};
  }
}

MeshData buildUnoriented(PrimitiveMesh which, const PrimitiveDetail& d) {
  switch (which) {
    case PrimitiveMesh::Box:
      return box();
    case PrimitiveMesh::Sphere: {
      std::vector<std::array<float, 4>> p;
      for (int i = 0; i <= d.sphereRows; ++i) {
        // t is the latitude, pole to pole. sphereRows is even at every detail, so one row lies on
        // the equator and the full radius of 0.5 is reached.
        float t = -Mathf::PI / 2 + Mathf::PI * static_cast<float>(i) / static_cast<float>(d.sphereRows);
        p.push_back({0.5f * std::cos(t), 0.5f * std::sin(t), std::cos(t), std::sin(t)});
      }
      return lathe(p, d.segments);
    }
    case PrimitiveMesh::Cylinder: {
      MeshData m = lathe({{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, d.segments);
      addDisc(m, 1, 0.5f, 1, d.segments);
      addDisc(m, -1, 0.5f, -1, d.segments);
      return m;
    }
    case PrimitiveMesh::Capsule: {
      std::vector<std::array<float, 4>> p;
      const auto rows = static_cast<float>(d.capRows);
      for (int i = 0; i <= d.capRows; ++i) {  // lower hemisphere, then upper
        float t = -Mathf::PI / 2 + Mathf::PI / 2 * static_cast<float>(i) / rows;
        p.push_back({0.5f * std::cos(t), -0.5f + 0.5f * std::sin(t), std::cos(t), std::sin(t)});
      }
      // Both loops include t = 0, giving rings at y = -0.5 and y = 0.5; the band between them is
      // the straight side. Eight cap rows make 18 points and 17 bands.
      for (int i = 0; i <= d.capRows; ++i) {
        float t = Mathf::PI / 2 * static_cast<float>(i) / rows;
        p.push_back({0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t), std::cos(t), std::sin(t)});
      }
      return lathe(p, d.segments);
    }
    case PrimitiveMesh::Plane: {
      MeshData m;
      addQuad(m, {-5, 0, -5}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0});
      return m;
    }
    case PrimitiveMesh::Quad: {
      MeshData m;
      addQuad(m, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
      return m;
    }
  }
  // Reached when `which` matches no case.
  return box();
}

}  // namespace

int primitiveDetailFor(float radiusPixels) {
  // A circle of radius r cut into n chords strays r (1 - cos(pi / n)) inside itself at each chord's middle.
  int best = 0;
  // Segments fall as i grows, so the last detail to pass is the coarsest. At radius 20, 16
  // segments stray 0.38 pixels and pass, 12 stray 0.68 and fail: the result is 1.
  for (int i = 1; i < kPrimitiveDetailCount; ++i) {
    const float n = static_cast<float>(kPrimitiveDetails[i].segments);
    if (radiusPixels * (1 - std::cos(Mathf::PI / n)) <= 0.5f) best = i;
  }
  return best;
}

MeshData buildPrimitive(PrimitiveMesh which, int detail) {
  // A detail out of range is clamped: -1 builds the finest, 9 the coarsest.
  MeshData m = buildUnoriented(which, kPrimitiveDetails[std::clamp(detail, 0, kPrimitiveDetailCount - 1)]);
  orientAndBound(m);
  return m;
}

}  // namespace engine
