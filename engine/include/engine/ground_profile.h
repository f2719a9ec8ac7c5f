#pragma once
// GroundProfile: ground made from a line of points along the track. The points are the top surface seen
// from the side (x right, y up, in the object's local space), left to right; the ground is a solid of
// `depth` across the track (z, centred on the object) down to a flat bottom `thickness` below its lowest
// point. An optional ceiling profile is the underside of a second solid above it (tunnels, overhangs), up
// to a flat top `ceilingThickness` above its highest point. When it wakes it fills its object's
// MeshCollider (one static triangle mesh whose seams a wheel rolls over smoothly) and MeshRenderer (one mesh
// with a normal per vertex), adding either if missing.

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/mesh.h"
#include "engine/resources.h"

namespace engine {

/// Ground and an optional ceiling built from profiles of points.
class GroundProfile final : public Component {
 public:
  std::vector<Vector2> points;       ///< the top surface, x strictly increasing (m, local)
  float depth = 4;                   ///< width across the track along z, centred on the object (m)
  float thickness = 2;               ///< from the lowest point down to the flat bottom (m)
  std::vector<Vector2> ceiling;      ///< the underside of an overhang, x strictly increasing (m); empty: none
  float ceilingThickness = 2;        ///< from the highest ceiling point up to its flat top (m)
  std::shared_ptr<Texture> texture;  ///< picture on every face; null keeps the renderer's own material
  Vector2 uvScale{4, 4};             ///< metres one picture covers along the surface (x) and across it (y)

  /// Empty when the data is usable, else the field and what is wrong with it.
  std::string validate() const override;
  /// The collider's triangles (local, m; three indices each, outward-facing); empty on bad data.
  void colliderGeometry(std::vector<Vector3>& verts, std::vector<int>& tris) const;
  /// The drawn mesh (local, m; uvs in pictures of uvScale); null on bad data.
  std::shared_ptr<Mesh> buildMesh() const;
  /// Fills the object's MeshCollider and MeshRenderer from the fields now (adding them if missing);
  /// false, with an error logged, on bad data.
  bool rebuild();

  void Awake() override;  ///< rebuilds
};

}  // namespace engine
