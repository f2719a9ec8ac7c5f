#pragma once
// One camera's meshes, opaque or transparent: culled to its view, sorted (opaque nearest first so the depth
// test rejects hidden pixels before they are shaded, transparent farthest first for blending), drawn coarser
// where small on screen, and lit by the first directional light and up to four point lights. Opaque meshes
// large on screen that may hide one shaded before them lay their depth in a pre-pass, so each pixel is shaded
// once; the rest write theirs as they shade. A receiver whose shadows fall on a small part of it is drawn in
// parts, only the part they may reach reading the shadow map.

#include <vector>

#include "render/depth_order.h"
#include "render/draw_item.h"
#include "render/mat4.h"

namespace engine {

struct PassContext;
struct SceneLights;
class ShadowPass;

/// A camera's view as the mesh pass needs it.
struct MeshView {
  Mat4 viewProj;         ///< world → clip space
  Viewer viewer;         ///< the eye, or the way an orthographic view looks
  float pixelsPerMetre;  ///< pixels a metre covers, at 1 m from a perspective eye, else anywhere
};

class MeshPass {
 public:
  /// Draws the opaque (or the transparent) meshes among `items` seen in `view`. The caller sets the blend,
  /// depth and cull state of the pass.
  void draw(std::vector<DrawItem>& items, ShadowPass& shadow, const MeshView& view, bool transparent,
            PassContext& ctx);

 private:
  // A draw of part of a mesh: the two planes it keeps to (world; dot(plane, p) ≥ 0) and whether it looks
  // up the shadow map.
  struct Part {
    float planes[8];
    bool shadow;
  };
  // A mesh drawn in parts (count 0: whole).
  struct Split {
    Part parts[3];
    int count = 0;
  };
  // The parts of a banded receiver: where its band lies across one axis, and the rest.
  static Split splitByBand(const DrawItem& receiver);

  void cull(std::vector<DrawItem>& items, const MeshView& view, bool transparent, PassContext& ctx);
  void sort(bool transparent);
  void pickOccluders(const Viewer& viewer);
  void splitReceivers(const ShadowPass& shadow, bool transparent, PassContext& ctx);
  void depthPrePass(const MeshView& view, ShadowPass& shadow, PassContext& ctx);
  void shade(const MeshView& view, const SceneLights& lights, const ShadowPass& shadow, bool transparent,
             PassContext& ctx);
  void bindMesh(int mesh, PassContext& ctx);

  std::vector<DrawItem*> pass_;  // this pass's meshes, in drawing order
  std::vector<Split> splits_;    // one per pass_ item
  int boundMesh_ = -1;           // the vertex array bound, through both halves of the pass
};

}  // namespace engine
