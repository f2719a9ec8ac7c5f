// The shadow planner: casters, the parts of them that matter, and receivers' bands.
// See shadow_plan.h for the rules; shadow_reach.h for the sweep test they rest on.
// It runs every frame before anything is drawn, over every caster and receiver
// pair, so what depends on the receiver alone (its lit faces, whether they are
// seen, the few solids that could bury part of each) is worked out once.

#include "render/shadow_plan.h"

#include <algorithm>
#include <span>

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
// fringe of the filter could fall there. False when nothing but such fringes is left. `near` are the
// solids that may meet the face (solidsNear), `all` every solid: while the core has width across the face,
// a solid apart from the face can neither cover it nor cut the reach where it has not already ended.
bool trimBuried(Bounds& reach, const std::optional<Bounds>& core, int axis,
                const std::vector<ShadowMesh>& meshes, std::span<const int> near, std::span<const int> all) {
  if (!core) return true;           // a fringe alone: left as it is
  constexpr float kInside = 1e-3f;  // the plane must pass through the solid, not along its side
  Box r = boxOf(reach), k = boxOf(*core);
  const float at = k.lo[axis];
  const int a = (axis + 1) % 3, b = (axis + 2) % 3;
  // A core only touching the face (no width across it) is dropped by the first solid through the plane
  // that spans it, wherever that solid lies.
  const bool touching =
      !(k.lo[a] < k.hi[a]) || !(k.lo[b] < k.hi[b]) || !(r.lo[a] < r.hi[a]) || !(r.lo[b] < r.hi[b]);
  const std::span<const int> solids = touching ? all : near;
  // Twice: a solid may cover the reach across only once another has cut it.
  for (int round = 0; round < 2; ++round)
    for (int si : solids) {
      const Box s = boxOf(meshes[si].bounds);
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

// Appends the solids, in order, that the face's plane passes through and that meet `face` grown by `margin`
// across its two axes. A reach lies in the face grown by the margin and its core in the face, so a solid
// apart from that on either axis can cover neither edge of the core there, and cuts the reach nowhere it has
// not already ended. Both tests are looser than trimBuried's by more than rounding could move a reach.
void solidsNear(const Face& face, float margin, const std::vector<ShadowMesh>& meshes,
                std::span<const int> solids, std::vector<int>& out) {
  const float slack = margin * 1.01f + 1e-4f;
  const Box f = boxOf(face.box);
  const int axis = face.axis, a = (axis + 1) % 3, b = (axis + 2) % 3;
  for (int i : solids) {
    const Box s = boxOf(meshes[i].bounds);
    bool meets = s.lo[axis] < f.lo[axis] && s.hi[axis] > f.lo[axis];
    for (int k : {a, b}) meets = meets && s.lo[k] <= f.hi[k] + slack && s.hi[k] >= f.lo[k] - slack;
    if (meets) out.push_back(i);
  }
}

// A receiver's lit face, whether a camera sees it, and the solids near it (nearSolids[first, first + count)):
// the same for every caster.
struct LitFace {
  Face face;
  bool seen;
  size_t first, count;
};

}  // namespace

void planShadows(const std::vector<ShadowMesh>& meshes, Vector3 lightDir, float margin,
                 const std::vector<Frustum>& views, std::vector<ShadowRole>& roles) {
  roles.assign(meshes.size(), ShadowRole{});
  // Nobody sees a shadow outside every view.
  auto seen = [&](const Bounds& area) {
    return views.empty() ||
           std::any_of(views.begin(), views.end(), [&](const Frustum& v) { return v.intersects(area); });
  };
  // What the receivers need of every caster, worked out once: a rounded one's box seen, a square one's lit
  // faces (faces[firstFace[ri]] up to faces[firstFace[ri + 1]]).
  std::vector<char> receiverSeen(meshes.size(), 0);
  std::vector<size_t> firstFace(meshes.size() + 1, 0);
  std::vector<LitFace> faces;
  std::vector<int> solids, nearSolids;
  for (size_t i = 0; i < meshes.size(); ++i)
    if (meshes[i].solid) solids.push_back(static_cast<int>(i));
  for (size_t ri = 0; ri < meshes.size(); ++ri) {
    firstFace[ri] = faces.size();
    const ShadowMesh& r = meshes[ri];
    if (!r.receiver) continue;
    if (!r.square) {
      receiverSeen[ri] = seen(r.bounds);
      continue;
    }
    Face lit[3];
    const int n = litFaces(r, lightDir, lit);
    for (int k = 0; k < n; ++k) {
      const size_t first = nearSolids.size();
      const bool seenFace = seen(lit[k].box);
      if (seenFace) solidsNear(lit[k], margin, meshes, solids, nearSolids);
      faces.push_back({lit[k], seenFace, first, nearSolids.size() - first});
    }
  }
  firstFace[meshes.size()] = faces.size();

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
        if (!receiverSeen[ri] || !shadowMayReach(r.bounds, c.bounds, lightDir, margin)) continue;
        receive.shadowed = true;
        castsOnto(r.bounds);
        continue;
      }
      // A shadow missing the whole box misses each of its faces.
      if (firstFace[ri] == firstFace[ri + 1] || !shadowMayReach(r.bounds, c.bounds, lightDir, margin))
        continue;
      for (size_t fi = firstFace[ri]; fi < firstFace[ri + 1]; ++fi) {
        const LitFace& f = faces[fi];
        if (!f.seen || whollyBehind(c.bounds, f.face)) continue;
        std::optional<Bounds> reach = shadowReach(f.face.box, c.bounds, lightDir, margin);
        if (!reach) continue;
        const std::span<const int> near(nearSolids.data() + f.first, f.count);
        if (!trimBuried(*reach, shadowReach(f.face.box, c.bounds, lightDir, 0), f.face.axis, meshes, near,
                        solids))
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
