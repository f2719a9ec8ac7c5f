#include "render/primitives.h"

#include <array>
#include <cmath>

namespace engine {

namespace {

void addQuad(MeshData& m, Vector3 origin, Vector3 du, Vector3 dv, Vector3 n) {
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
  for (size_t i = 0; i < profile.size(); ++i)
    for (int s = 0; s <= segments; ++s) {
      float a = 2 * Mathf::PI * static_cast<float>(s) / static_cast<float>(segments);
      float ca = std::cos(a), sa = std::sin(a);
      auto [r, y, nr, ny] = profile[i];
      m.vertices.push_back({r * ca, y, r * sa, nr * ca, ny, nr * sa, static_cast<float>(s) / segments,
                            static_cast<float>(i) / static_cast<float>(profile.size() - 1)});
    }
  auto row = static_cast<uint32_t>(segments + 1);
  for (uint32_t i = 0; i + 1 < profile.size(); ++i)
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
      uint32_t a = i * row + s, b = a + 1, c = a + row, d = c + 1;
      for (uint32_t k : {a, c, b, b, c, d}) m.indices.push_back(k);
    }
  return m;
}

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

}  // namespace

MeshData buildPrimitive(PrimitiveMesh which) {
  constexpr int kSegments = 24;
  switch (which) {
    case PrimitiveMesh::Box:
      return box();
    case PrimitiveMesh::Sphere: {
      std::vector<std::array<float, 4>> p;
      for (int i = 0; i <= 16; ++i) {
        float t = -Mathf::PI / 2 + Mathf::PI * static_cast<float>(i) / 16;
        p.push_back({0.5f * std::cos(t), 0.5f * std::sin(t), std::cos(t), std::sin(t)});
      }
      return lathe(p, kSegments);
    }
    case PrimitiveMesh::Cylinder: {
      MeshData m = lathe({{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}}, kSegments);
      addDisc(m, 1, 0.5f, 1, kSegments);
      addDisc(m, -1, 0.5f, -1, kSegments);
      return m;
    }
    case PrimitiveMesh::Capsule: {
      std::vector<std::array<float, 4>> p;
      for (int i = 0; i <= 8; ++i) {  // lower hemisphere, then upper
        float t = -Mathf::PI / 2 + Mathf::PI / 2 * static_cast<float>(i) / 8;
        p.push_back({0.5f * std::cos(t), -0.5f + 0.5f * std::sin(t), std::cos(t), std::sin(t)});
      }
      for (int i = 0; i <= 8; ++i) {
        float t = Mathf::PI / 2 * static_cast<float>(i) / 8;
        p.push_back({0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t), std::cos(t), std::sin(t)});
      }
      return lathe(p, kSegments);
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
  return box();
}

}  // namespace engine
