// Colliders: lifecycle, world bounds and mesh geometry (primitives and inline lists).

#include "engine/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/rigidbody.h"
#include "engine/transform.h"
#include "physics/bullet_world.h"

namespace engine {

// Hooks colliders into the current physics world and works out their world-space boxes. Enabling
// registers a collider; disabling, destroying or destructing it takes it out, and each does
// nothing when no world exists. `bounds` asks the shape's `localBounds` for a scaled, unrotated
// box, then rotates and places it. Mesh shapes get that box from `geometry`, which yields
// triangles only when `validate` returns an empty string.
bool Bounds::Contains(Vector3 p) const {
  Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

Collider::~Collider() {
  if (auto* w = physics::currentWorld()) w->removeCollider(this);
}
void Collider::OnEnable() {
  if (auto* w = physics::currentWorld()) w->addCollider(this);
}
void Collider::OnDisable() {
  if (auto* w = physics::currentWorld()) w->removeCollider(this);
}
void Collider::OnDestroy() { OnDisable(); }

// A record alone is not enough: it must also hold a shape.
bool Collider::inWorld() const { return rec_ && rec_->shape; }

Rigidbody* Collider::attachedRigidbody() const {
  // Once a record exists its owner decides, even when that means no body; the walk up the parents,
  // nearest first, serves only colliders without one.
  if (rec_) return rec_->owner ? rec_->owner->rb : nullptr;
  for (const Transform* t = transform(); t; t = t->parent())
    if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
  return nullptr;
}

Bounds Collider::bounds() const {
  const Transform* t = transform();
  Vector3 s = t->lossyScale();
  // Scale goes in as absolute values, so mirrored objects cannot yield negative extents.
  Bounds local = localBounds({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  Quaternion q = t->rotation();
  Vector3 c = t->TransformPoint(center);
  // Extents of a rotated box: |R| times the local extents.
  Vector3 ax = q * Vector3::right(), ay = q * Vector3::up(), az = q * Vector3::forward();
  Vector3 e = local.extents;
  // A quarter turn about z sends extents (2, 1, 1) to (1, 2, 1).
  Vector3 ext{std::fabs(ax.x) * e.x + std::fabs(ay.x) * e.y + std::fabs(az.x) * e.z,
              std::fabs(ax.y) * e.x + std::fabs(ay.y) * e.y + std::fabs(az.y) * e.z,
              std::fabs(ax.z) * e.x + std::fabs(ay.z) * e.y + std::fabs(az.z) * e.z};
  // `local.center` is already scaled, so it is only rotated here; it is zero except for meshes.
  return {c + q * local.center, ext};
}

Bounds BoxCollider::localBounds(Vector3 s) const {
  return {{}, Vector3(std::fabs(size.x) * s.x, std::fabs(size.y) * s.y, std::fabs(size.z) * s.z) * 0.5f};
}

Bounds SphereCollider::localBounds(Vector3 s) const {
  // The largest axis scale keeps it a sphere: radius 0.5 at scale (1, 2, 3) gives 1.5.
  float r = std::fabs(radius) * std::max({s.x, s.y, s.z});
  return {{}, {r, r, r}};
}

Bounds CapsuleCollider::localBounds(Vector3 s) const {
  int dir = std::clamp(direction, 0, 2);
  float axisScale = dir == 0 ? s.x : dir == 1 ? s.y : s.z;
  float radScale = dir == 0 ? std::max(s.y, s.z) : dir == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  float r = std::fabs(radius) * radScale;
  // Height counts the caps, so half of it never drops below the radius. With direction 1, radius
  // 0.5, height 2 and scale (1, 2, 3), r is 1.5 and half is 2.
  float half = std::max(r, std::fabs(height) * axisScale * 0.5f);
  Vector3 e{r, r, r};
  (dir == 0 ? e.x : dir == 1 ? e.y : e.z) = half;
  return {{}, e};
}

Bounds MeshCollider::localBounds(Vector3 s) const {
  std::vector<Vector3> v;
  std::vector<int> t;
  geometry(v, t);
  // Invalid geometry arrives empty too; returning here keeps `v[0]` valid.
  if (v.empty()) return {};
  Vector3 lo = Vector3::Scale(v[0], s), hi = lo;
  for (Vector3 p : v) {
    p = Vector3::Scale(p, s);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

namespace {
void cube(std::vector<Vector3>& v, std::vector<int>& t) {
  // Bits 0, 1 and 2 of the index pick the x, y and z side: corner 5 is (0.5, -0.5, 0.5). The
  // triangle list depends on this numbering.
  for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
  t = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
       2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
}
}  // namespace

void MeshCollider::geometry(std::vector<Vector3>& verts, std::vector<int>& tris) const {
  verts.clear();
  tris.clear();
  if (!validate().empty()) return;
  // Explicit vertices win over a named primitive. Triangles may stay empty when convex.
  if (!vertices.empty()) {
    verts = vertices;
    tris = triangles;
  } else if (mesh == "Cube") {
    cube(verts, tris);
  } else if (mesh == "Quad") {
    verts = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}};
    tris = {0, 2, 1, 2, 3, 1};
  } else if (mesh == "Plane") {
    verts = {{-5, 0, -5}, {5, 0, -5}, {-5, 0, 5}, {5, 0, 5}};
    tris = {0, 2, 1, 2, 3, 1};
  }
}

// Reports the first problem found, or an empty string when usable.
std::string MeshCollider::validate() const {
  if (vertices.empty()) {
    if (mesh.empty()) return "no geometry: set \"mesh\" or \"vertices\"";
    if (mesh != "Cube" && mesh != "Quad" && mesh != "Plane")
      return "field \"mesh\": unknown primitive \"" + mesh + "\" (expected Cube, Quad or Plane)";
    return {};
  }
  for (size_t i = 0; i < vertices.size(); ++i)
    if (!vertices[i].isFinite()) return "field \"vertices\"[" + std::to_string(i) + "] is not finite";
  if (triangles.empty())
    return convex ? std::string() : "field \"triangles\" is empty (needed unless convex)";
  if (triangles.size() % 3 != 0)
    return "field \"triangles\" has " + std::to_string(triangles.size()) + " indices, not a multiple of 3";
  // With 8 vertices, indices 0 to 7 pass.
  for (size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || triangles[i] >= static_cast<int>(vertices.size()))
      return "field \"triangles\"[" + std::to_string(i) + "] = " + std::to_string(triangles[i]) +
             " is outside the " + std::to_string(vertices.size()) + " vertices";
  return {};
}

}  // namespace engine
