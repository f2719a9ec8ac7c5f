#pragma once
// Vertex data of the primitive meshes (positions in metres, outward normals, uv).

#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/math.h"
#include "engine/mesh_renderer.h"

namespace engine {

struct MeshVertex {
  float px, py, pz;
  float nx, ny, nz;
  float u, v;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  Vector3 boundsMin, boundsMax;  ///< local box around every vertex (m)
};

/// How finely a rounded primitive (sphere, cylinder, capsule) is cut: segments around its axis, and rows
/// from pole to pole of a sphere and over each end of a capsule.
struct PrimitiveDetail {
  int segments, sphereRows, capRows;
};
/// The details a rounded primitive is built at, finest first; the first is the one every primitive has.
inline constexpr PrimitiveDetail kPrimitiveDetails[] = {{24, 16, 8}, {16, 10, 5}, {12, 8, 4}, {8, 6, 3}};
inline constexpr int kPrimitiveDetailCount = static_cast<int>(std::size(kPrimitiveDetails));

/// The coarsest detail (index into kPrimitiveDetails) whose outline lies within half a pixel of the true
/// curve when the primitive's largest radius covers `radiusPixels` pixels; 0 for any larger.
int primitiveDetailFor(float radiusPixels);

/// Builds one primitive (see mesh_renderer.h for sizes) at a detail (boxes, planes and quads have one);
/// every triangle is counter-clockwise seen from outside, so back faces can be culled.
MeshData buildPrimitive(PrimitiveMesh which, int detail = 0);

}  // namespace engine
