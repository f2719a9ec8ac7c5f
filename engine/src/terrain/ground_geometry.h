#pragma once
// The solids a ground profile makes: a line of points closed by a flat face below it (ground) or above it
// (ceiling), `depth` across z centred on zero. The collider's triangles share their corners, so the
// triangle pairs along the surface know their neighbours; the drawn mesh has a vertex per face corner, its
// surface normals averaged across gentle joints and kept apart at sharp ones.

#include <vector>

#include "engine/math.h"
#include "engine/mesh.h"

namespace engine {

/// Height of the line at x (m), straight between its points and level past its ends.
float profileHeight(const std::vector<Vector2>& line, float x);
/// The lowest / highest y of the line (m).
float lowest(const std::vector<Vector2>& line);
float highest(const std::vector<Vector2>& line);  ///< see lowest

/// Appends the solid's closed surface as triangles facing out (MeshCollider's winding, cross(b − a, c − a)):
/// the line, its two sides, its ends and the flat face at `flatY` (below the line when `ground`, above it
/// otherwise).
void addSolidTriangles(const std::vector<Vector2>& line, float flatY, bool ground, float depth,
                       std::vector<Vector3>& verts, std::vector<int>& tris);

/// Appends the solid's faces to `mesh` with outward normals and uvs: along the line in pictures of
/// uvScale.x by the distance walked on it and uvScale.y across; on the sides by x and y.
void addSolidMesh(const std::vector<Vector2>& line, float flatY, bool ground, float depth, Vector2 uvScale,
                  Mesh& mesh);

}  // namespace engine
