#pragma once
// Which meshes a frame draws into the shadow map, which part of each, and where each
// receiver reads the map. A software driver pays for every texel drawn into the map
// and every lookup, and a side-view level is mostly ground: slabs lying side by side
// and under one another, each large enough to fill the whole map.
//
// A caster matters only where its shadow can fall on a lit face someone can see:
// - only a face some camera sees can show a shadow (the far end of a long ground, the front of the
//   ground behind the eye cannot);
// - the shadow is the caster's box swept along the light (shadowReach), met with each
//   face of a receiver that is turned to the light (for a box standing square to the
//   axes; any other receiver is taken whole);
// - what of that face lies inside an opaque box standing square (a "solid": ground
//   lying in ground) is never seen, and is cut off the reach where the solid covers
//   it across the face;
// - the caster draws only the part of it whose sweep meets what is left (the reach
//   swept back towards the light), and only the casters whose part is not empty.
// Every cut errs towards drawing and looking up more, except within `margin` of a
// solid's edge, where only the filter's fringe of a shadow could fall.

#include <optional>
#include <vector>

#include "render/frustum.h"

namespace engine {

/// One mesh as the shadow planner sees it.
struct ShadowMesh {
  Bounds bounds;          ///< world box around the mesh (m)
  bool caster = false;    ///< may be drawn into the map
  bool receiver = false;  ///< reads the map where a shadow may fall on it
  bool flat = false;      ///< flat-faced and convex (box, plane, quad): never shades its own lit faces
  bool square = false;    ///< flat and standing square to the world axes: its box is its faces
  bool solid = false;     ///< an opaque box standing square with no eye inside: hides what lies in it
};

/// What the planner decides for one mesh.
struct ShadowRole {
  bool cast = false;      ///< draw it into the map
  Bounds castPart;        ///< when cast: the part of it whose shadow matters (world, m)
  bool shadowed = false;  ///< a receiver some cast shadow may fall on: it reads the map
  bool banded = false;    ///< shadowed, and `band` bounds where (a box standing square)
  Bounds band;            ///< the parts of its lit faces the shadows may reach (world, m)
};

/// The roles of `meshes` (one each, same order) for light travelling along `lightDir` (unit), the shadow
/// map's filter footprint and texel size taken as `margin` (m), and `views` the cameras' view volumes
/// (none: seen from everywhere).
void planShadows(const std::vector<ShadowMesh>& meshes, Vector3 lightDir, float margin,
                 const std::vector<Frustum>& views, std::vector<ShadowRole>& roles);

/// A cut of `whole` to `part` across one axis: the axis on which the part is the smallest share of the whole,
/// when that share is below `maxShare`, and the part's span on it (m). Nothing when no axis is worth it.
struct AxisCut {
  int axis = 0;
  float lo = 0, hi = 0;
};
std::optional<AxisCut> cutAcross(const Bounds& whole, const Bounds& part, float maxShare);

}  // namespace engine
