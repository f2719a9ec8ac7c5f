/*
 * Measures a mesh's bounding box and checks its arrays for consistency, reporting the first fault
 * found as text.
 */
#include "engine/mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Starting from the first vertex rather than zero keeps the box tight: x values 5 and 7 give 5 to
// 7, not 0 to 7. No vertices gives Vector3{} for both.
void Mesh::bounds(Vector3* lo, Vector3* hi) const {
  *lo = *hi = vertices.empty() ? Vector3{} : vertices.front();
  for (const Vector3& v : vertices) {
    *lo = {std::min(lo->x, v.x), std::min(lo->y, v.y), std::min(lo->z, v.z)};
    *hi = {std::max(hi->x, v.x), std::max(hi->y, v.y), std::max(hi->z, v.z)};
  }
}

std::string Mesh::validate() const {
  if (normals.size() != vertices.size())
    return std::to_string(normals.size()) + " normals for " + std::to_string(vertices.size()) + " vertices";
  if (uv.size() != vertices.size())
    return std::to_string(uv.size()) + " uvs for " + std::to_string(vertices.size()) + " vertices";
  if (triangles.size() % 3 != 0)
    return std::to_string(triangles.size()) + " triangle indices, not a multiple of 3";
  // Needs the size checks above, since it indexes normals and uv by vertex number.
  for (size_t i = 0; i < vertices.size(); ++i)
    if (!vertices[i].isFinite() || !normals[i].isFinite() || !std::isfinite(uv[i].x) ||
        !std::isfinite(uv[i].y))
      return "vertex " + std::to_string(i) + " is not finite";
  for (size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size())
      return "triangle index " + std::to_string(i) + " = " + std::to_string(triangles[i]) +
             " is outside the " + std::to_string(vertices.size()) + " vertices";
  // An empty string means no fault; a mesh with no data at all also gets here.
  return {};
}

}  // namespace engine
