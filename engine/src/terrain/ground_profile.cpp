// The ground's fields checked, and turned into the object's collider and renderer.

#include "engine/ground_profile.h"

#include <cmath>
#include <cstdio>

#include "engine/collider.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "terrain/ground_geometry.h"

namespace engine {

namespace {

// Checks a ground profile's fields and turns them into the collider and renderer of its object.
// validate() returns an empty string when the fields are usable and otherwise a message naming the
// first bad one; colliderGeometry(), buildMesh() and rebuild() each ask it before they build
// anything. Awake() calls rebuild(), which must be called again after the fields change, because
// the geometry is a copy taken at that moment.
std::string num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

std::string positive(const char* field, float v) {
  if (std::isfinite(v) && v > 0) return {};
  return std::string("field \"") + field + "\" must be a positive number of metres, got " + num(v);
}

// A line of points: enough of them, finite, left to right.
std::string checkLine(const char* field, const std::vector<Vector2>& line) {
  // The geometry code reads the first and last point and makes one segment fewer than there are
  // points, so an empty line must never reach it.
  if (line.size() < 2)
    return std::string("field \"") + field + "\" has " + std::to_string(line.size()) +
           (line.size() == 1 ? " point" : " points") + "; it needs at least 2";
  for (size_t i = 0; i < line.size(); ++i) {
    const std::string at = std::string("field \"") + field + "\"[" + std::to_string(i) + "]";
    if (!std::isfinite(line[i].x) || !std::isfinite(line[i].y)) return at + " is not finite";
    // Equal x is refused too: profileHeight() divides by the distance in x between neighbours, and
    // a vertical step would make that zero.
    if (i > 0 && !(line[i].x > line[i - 1].x))
      return at + ": x = " + num(line[i].x) +
             " is not right of the point before it (x = " + num(line[i - 1].x) + ")";
  }
  return {};
}

}  // namespace

// The order matters: both lines must pass checkLine() before the crossing tests below, which call
// profileHeight() on them. An empty ceiling means there is none, and its thickness is then not
// checked.
std::string GroundProfile::validate() const {
  if (std::string e = checkLine("points", points); !e.empty()) return e;
  if (std::string e = positive("depth", depth); !e.empty()) return e;
  if (std::string e = positive("thickness", thickness); !e.empty()) return e;
  if (!(std::isfinite(uvScale.x) && uvScale.x > 0 && std::isfinite(uvScale.y) && uvScale.y > 0))
    return "field \"uvScale\" must be two positive numbers of metres, got [" + num(uvScale.x) + ", " +
           num(uvScale.y) + "]";
  if (ceiling.empty()) return {};
  if (std::string e = checkLine("ceiling", ceiling); !e.empty()) return e;
  if (std::string e = positive("ceilingThickness", ceilingThickness); !e.empty()) return e;
  // Both lines are straight between their points, so they cross only if one point of either lies on
  // the wrong side of the other.
  for (size_t i = 0; i < ceiling.size(); ++i) {
    const float x = ceiling[i].x;
    // Past its ends profileHeight() only repeats the end height, where there is no ground to
    // cross, so such points are skipped.
    if (x < points.front().x || x > points.back().x) continue;
    const float g = profileHeight(points, x);
    // Touching counts as crossing: over ground from (0, 0) to (10, 4), a ceiling point at (5, 2)
    // meets height 2 and is refused.
    if (!(ceiling[i].y > g))
      return "field \"ceiling\"[" + std::to_string(i) + "] at x = " + num(x) + ", y = " + num(ceiling[i].y) +
             " is not above the ground there (y = " + num(g) + ")";
  }
  // The second pass catches a ground peak between two ceiling points: with a ceiling level at 5
  // from x = 0 to 10, only the ground's own point (5, 6) shows the crossing.
  for (size_t i = 0; i < points.size(); ++i) {
    const float x = points[i].x;
    if (x < ceiling.front().x || x > ceiling.back().x) continue;
    const float c = profileHeight(ceiling, x);
    if (!(points[i].y < c))
      return "field \"points\"[" + std::to_string(i) + "] at x = " + num(x) + ", y = " + num(points[i].y) +
             " is not below the ceiling there (y = " + num(c) + ")";
  }
  return {};
}

// Both lists are emptied first, so a profile that fails validation leaves no old triangles behind.
void GroundProfile::colliderGeometry(std::vector<Vector3>& verts, std::vector<int>& tris) const {
  verts.clear();
  tris.clear();
  if (!validate().empty()) return;
  // The flat face lies `thickness` below the lowest point: heights 3, 1, 4 with thickness 2 put it
  // at -1, so the solid is nowhere thinner than 2 measured straight down.
  addSolidTriangles(points, lowest(points) - thickness, true, depth, verts, tris);
  if (!ceiling.empty())
    addSolidTriangles(ceiling, highest(ceiling) + ceilingThickness, false, depth, verts, tris);
}

// Returns null for invalid fields, otherwise a new mesh on each call.
std::shared_ptr<Mesh> GroundProfile::buildMesh() const {
  if (!validate().empty()) return nullptr;
  auto mesh = std::make_shared<Mesh>();
  addSolidMesh(points, lowest(points) - thickness, true, depth, uvScale, *mesh);
  if (!ceiling.empty())
    addSolidMesh(ceiling, highest(ceiling) + ceilingThickness, false, depth, uvScale, *mesh);
  return mesh;
}

bool GroundProfile::rebuild() {
  // Checked before anything is touched, so a failed rebuild keeps the collider and renderer as
  // they were.
  if (std::string err = validate(); !err.empty()) {
    Debug::LogError("GroundProfile on \"" + gameObject()->name + "\": " + err);
    return false;
  }
  // Existing components are reused, so repeated rebuilds do not pile up colliders and renderers.
  auto* collider = GetComponent<MeshCollider>();
  if (!collider) collider = gameObject()->AddComponent<MeshCollider>();
  // The line may dip, and a convex shape would close over its valleys.
  collider->convex = false;
  collider->mesh.clear();
  collider->smoothEdges = true;
  colliderGeometry(collider->vertices, collider->triangles);
  // Physics notices a change of counts only: points moved in place need the shape built again.
  if (collider->inWorld()) {
    collider->setEnabled(false);
    collider->setEnabled(true);
  }
  auto* renderer = GetComponent<MeshRenderer>();
  if (!renderer) renderer = gameObject()->AddComponent<MeshRenderer>();
  renderer->sharedMesh = buildMesh();
  // Without a texture the material keeps the one it has.
  if (texture) renderer->material.mainTexture = texture;
  return true;
}

void GroundProfile::Awake() { rebuild(); }

}  // namespace engine
