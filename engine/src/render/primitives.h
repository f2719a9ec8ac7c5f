#pragma once
// Vertex data of the primitive meshes (positions in metres, outward normals, uv).

#include <cstdint>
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

/// Builds one primitive (see mesh_renderer.h for sizes); every triangle is counter-clockwise seen from
/// outside, so back faces can be culled.
MeshData buildPrimitive(PrimitiveMesh which);

}  // namespace engine
