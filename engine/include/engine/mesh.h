#pragma once
// Mesh: triangles made in code (terrain) that a MeshRenderer draws instead of a primitive. The renderer
// uploads a mesh the first time it is drawn and keeps it while anyone holds it; to change a shape, build a
// new mesh and hand the renderer that one.

#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

/// Vertex data of one mesh in its object's local space.
struct Mesh {
  std::vector<Vector3> vertices;  ///< positions (m)
  std::vector<Vector3> normals;   ///< one unit normal per vertex, pointing out of the surface
  std::vector<Vector2> uv;        ///< one texture coordinate per vertex (texture widths; the picture repeats)
  /// Three vertex indices per triangle, counter-clockwise seen from outside (the side its normals face).
  std::vector<int> triangles;

  /// The local box around every vertex (m); both zero for an empty mesh.
  void bounds(Vector3* lo, Vector3* hi) const;
  /// Empty when usable, else what is wrong (counts that disagree, an index out of range, a value not finite).
  std::string validate() const;
};

}  // namespace engine
