#pragma once
// Whether one mesh can stand in front of another on screen. The opaque pass lays
// depth first only for meshes that may hide part of one shaded before them: the
// pass runs nearest first by box, so most meshes lie behind all that came before,
// and laying their depth first would only rasterise them once more. A mesh left out
// writes its depth as it shades, which hides what comes after it just as well.
//
// Test: a box cannot hide any point of another when a plane square to an axis
// parts the two and the eye lies on the other box's side of it (every sight line
// to that box then stays on that side). For parallel sight lines (an orthographic
// view) the eye's side is the one the sight lines come from. Both boxes are world
// bounds around the meshes, so the answer errs only towards "may hide".

#include "engine/math.h"
#include "render/frustum.h"

namespace engine {

/// Where sight lines start: from one point (a perspective eye, m) or all along one direction (an
/// orthographic view's forward, unit).
struct Viewer {
  Vector3 at;                 ///< the eye (m), for a perspective view
  Vector3 along;              ///< the way sight lines run, for an orthographic view
  bool orthographic = false;  ///< true: sight lines run along `along`; false: they start at `at`
};

/// False when no point of `front` can lie in front of a point of `back` on a sight line of `viewer`; true
/// when it may. Boxes that only touch across a plane part there.
inline bool mayHide(const Bounds& front, const Bounds& back, const Viewer& viewer) {
  const float fc[3] = {front.centre.x, front.centre.y, front.centre.z};
  const float fe[3] = {front.extents.x, front.extents.y, front.extents.z};
  const float bc[3] = {back.centre.x, back.centre.y, back.centre.z};
  const float be[3] = {back.extents.x, back.extents.y, back.extents.z};
  const float eye[3] = {viewer.at.x, viewer.at.y, viewer.at.z};
  const float dir[3] = {viewer.along.x, viewer.along.y, viewer.along.z};
  for (int k = 0; k < 3; ++k) {
    const float frontLo = fc[k] - fe[k], frontHi = fc[k] + fe[k];
    const float backLo = bc[k] - be[k], backHi = bc[k] + be[k];
    // `back` below the plane, `front` above it, sight lines from below (or running upwards, or along it).
    if (backHi <= frontLo && (viewer.orthographic ? dir[k] >= 0 : eye[k] <= frontLo)) return false;
    if (frontHi <= backLo && (viewer.orthographic ? dir[k] <= 0 : eye[k] >= frontHi)) return false;
  }
  return true;
}

}  // namespace engine
