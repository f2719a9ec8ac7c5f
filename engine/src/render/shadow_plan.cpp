// The shadow planner: casters, the parts of them that matter, and receivers' bands.
// See shadow_plan.h for the rules; shadow_reach.h for the sweep test they rest on.

#include "render/shadow_plan.h"

#include <algorithm>

#include "render/shadow_reach.h"

namespace engine {

namespace {

struct Box {
  float lo[3], hi[3];
};

Box boxOf(const Bounds& b) {
  return {{b.centre.x - b.extents.x, b.centre.y - b.extents.y, b.centre.z - b.extents.z},
          {b.centre.x + b.extents.x, b.centre.y + b.extents.y, b.centre.z + b.extents.z}};
}

Bounds boundsOf(const Box& b) {
  Bounds out;
  out.centre = {(b.lo[0] + b.hi[0]) * 0.5f, (b.lo[1] + b.hi[1]) * 0.5f, (b.lo[2] + b.hi[2]) * 0.5f};
  out.extents = {(b.hi[0] - b.lo[0]) * 0.5f, (b.hi[1] - b.lo[1]) * 0.5f, (b.hi[2] - b.lo[2]) * 0.5f};
  return out;
}

// A face of a box standing square: the box flattened onto one of its sides, turned to the light.
struct Face {
  Bounds box;
  int axis;
  float side;  // +1: the face on the box's high side of `axis`
};

int litFaces(const ShadowMesh& m, Vector3 lightDir, Face out[3]) {
  if (!m.square) return 0;
  const float toLight[3] = {-lightDir.x, -lightDir.y, -lightDir.z};
  int n = 0;
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      // A face the light only grazes (a sun along the track turned by a rounded angle) shows no shadow
      // a pixel could tell: below a thousandth of the light, less than a step of colour.
      if (toLight[axis] * side <= 1e-3f) continue;
      Box b = boxOf(m.bounds);
      if (side > 0)
        b.lo[axis] = b.hi[axis];
      else
        b.hi[axis] = b.lo[axis];
      out[n++] = {boundsOf(b), axis, side};
    }
  return n;
}

// A caster wholly behind a face's plane throws its shadow further behind it: the light travels into the
// face. (Ground lying under ground: its box would meet the face's within the margin.)
bool whollyBehind(const Bounds& caster, const Face& f) {
  const Box c = boxOf(caster), face = boxOf(f.box);
  return f.side > 0 ? c.hi[f.axis] < face.lo[f.axis] : c.lo[f.axis] > face.lo[f.axis];
}

// Cuts off `reach`, lying on a face square to `axis`, what a solid hides: a solid the face's plane passes
// through that covers `core` (the reach without the filter's margin) from edge to edge along one of the
// face's axes, and one end of it along the other. The margin beyond a covered end goes with it: only the
// fringe of the filter could fall there. False when nothing but such fringes is left.
bool trimBuried(Bounds& reach, const std::optional<Bounds>& core, int axis,
                const std::vector<ShadowMesh>& meshes) {
  if (!core) return true;           // a fringe alone: left as it is
  constexpr float kInside = 1e-3f;  // the plane must pass through the solid, not along its side
  Box r = boxOf(reach), k = boxOf(*core);
  const float at = k.lo[axis];
  const int a = (axis + 1) % 3, b = (axis + 2) % 3;
  // Twice: a solid may cover the reach across only once another has cut it.
  for (int round = 0; round < 2; ++round)
    for (const ShadowMesh& m : meshes) {
      if (!m.solid) continue;
      const Box s = boxOf(m.bounds);
      if (!(s.lo[axis] < at - kInside && s.hi[axis] > at + kInside)) continue;
      for (auto [u, v] : {std::pair{a, b}, std::pair{b, a}}) {
        if (!(s.lo[u] <= k.lo[u] && s.hi[u] >= k.hi[u])) continue;
        const bool coversLo = s.lo[v] <= k.lo[v], coversHi = s.hi[v] >= k.hi[v];
        if (coversLo && coversHi) return false;
        if (coversLo) r.lo[v] = std::max(r.lo[v], s.hi[v]), k.lo[v] = std::max(k.lo[v], s.hi[v]);
        if (coversHi) r.hi[v] = std::min(r.hi[v], s.lo[v]), k.hi[v] = std::min(k.hi[v], s.lo[v]);
        if (k.lo[v] >= k.hi[v] || r.lo[v] >= r.hi[v]) return false;
      }
    }
  reach = boundsOf(r);
  return true;
}

}  // namespace

void planShadows(const std::vector<ShadowMesh>& meshes, Vector3 lightDir, float margin,
                 const std::vector<Frustum>& views, std::vector<ShadowRole>& roles) {
  roles.assign(meshes.size(), ShadowRole{});
  // Nobody sees a shadow outside every view.
  auto seen = [&](const Bounds& area) {
    return views.empty() ||
           std::any_of(views.begin(), views.end(), [&](const Frustum& v) { return v.intersects(area); });
  };

  const Vector3 towardsLight{-lightDir.x, -lightDir.y, -lightDir.z};
  for (size_t ci = 0; ci < meshes.size(); ++ci) {
    const ShadowMesh& c = meshes[ci];
    if (!c.caster) continue;
    ShadowRole& cast = roles[ci];
    // The part of the caster that throws a shadow onto `area`: the area swept back towards the light.
    auto castsOnto = [&](const Bounds& area) {
      const Bounds part = shadowReach(c.bounds, area, towardsLight, margin).value_or(c.bounds);
      cast.castPart = cast.cast ? boundsUnion(cast.castPart, part) : part;
      cast.cast = true;
    };
    for (size_t ri = 0; ri < meshes.size(); ++ri) {
      const ShadowMesh& r = meshes[ri];
      if (!r.receiver || (ri == ci && c.flat)) continue;
      ShadowRole& receive = roles[ri];
      if (!r.square) {
        if (!seen(r.bounds) || !shadowMayReach(r.bounds, c.bounds, lightDir, margin)) continue;
        receive.shadowed = true;
        castsOnto(r.bounds);
        continue;
      }
      Face faces[3];
      const int lit = litFaces(r, lightDir, faces);
      for (int k = 0; k < lit; ++k) {
        if (whollyBehind(c.bounds, faces[k])) continue;
        if (!seen(faces[k].box)) continue;
        std::optional<Bounds> reach = shadowReach(faces[k].box, c.bounds, lightDir, margin);
        if (!reach) continue;
        if (!trimBuried(*reach, shadowReach(faces[k].box, c.bounds, lightDir, 0), faces[k].axis, meshes))
          continue;
        receive.band = receive.banded ? boundsUnion(receive.band, *reach) : *reach;
        receive.shadowed = receive.banded = true;
        castsOnto(*reach);
      }
    }
  }
}

std::optional<AxisCut> cutAcross(const Bounds& whole, const Bounds& part, float maxShare) {
  const Box w = boxOf(whole), p = boxOf(part);
  std::optional<AxisCut> best;
  float bestShare = maxShare;
  for (int k = 0; k < 3; ++k) {
    const float size = w.hi[k] - w.lo[k];
    if (size <= 0) continue;
    const float lo = std::max(p.lo[k], w.lo[k]), hi = std::min(p.hi[k], w.hi[k]);
    const float share = std::max(0.0f, hi - lo) / size;
    if (share < bestShare) bestShare = share, best = AxisCut{k, lo, hi};
  }
  return best;
}

}  // namespace engine
