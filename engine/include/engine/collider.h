#pragma once
// Colliders: the shapes physics collides. A collider on an object with a
// Rigidbody (or under one) is part of that body; colliders of child objects
// join their nearest ancestor body as one compound. A collider with no body is
// static, and moving its transform moves it in the physics world at the next
// step (it then carries what rests on it). Triggers report overlaps and do not
// push. Tags and layers are those of the owning object.
//
// Sections: Bounds · ContactPoint / Collision · Collider · BoxCollider ·
// SphereCollider · CapsuleCollider · MeshCollider

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Rigidbody;
namespace physics {
struct ColliderRec;
class WorldImpl;
}  // namespace physics

/// An axis-aligned box in world space (m).
struct Bounds {
  Vector3 center;   ///< middle of the box (m)
  Vector3 extents;  ///< half the size along each axis (m)
  /// Full size along each axis (m).
  Vector3 size() const { return extents * 2.0f; }
  /// Smallest corner (m).
  Vector3 min() const { return center - extents; }
  /// Largest corner (m).
  Vector3 max() const { return center + extents; }
  /// True when p lies inside or on the box.
  bool Contains(Vector3 p) const;
};

/// One point of a contact, as seen by the object receiving the event.
struct ContactPoint {
  Vector3 point;                      ///< world position of the contact (m)
  Vector3 normal;                     ///< unit normal, pointing from the other collider towards this one
  float separation = 0;               ///< signed distance of the surfaces (m, negative when overlapping)
  Collider* thisCollider = nullptr;   ///< the receiver's collider
  Collider* otherCollider = nullptr;  ///< the other collider
};

/// A contact event's description of the other party (valid during the callback only).
struct Collision {
  /// The touching object: the one carrying the other collider's rigid body, or the collider's own object.
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;      ///< transform of `gameObject`
  Rigidbody* rigidbody = nullptr;      ///< the other collider's rigid body, or nullptr for a static collider
  Collider* collider = nullptr;        ///< the other collider
  std::vector<ContactPoint> contacts;  ///< contact points of the pair (empty for an ended contact)
  /// Velocity of the other party relative to the receiver, before the step (m/s).
  Vector3 relativeVelocity;
};

/// Base of every collider shape.
class Collider : public Component {
 public:
  ~Collider() override;
  Vector3 center;          ///< shape centre in the object's local space (m, scaled by the object)
  bool isTrigger = false;  ///< reports overlaps through OnTriggerEnter / OnTriggerExit and pushes nothing

  /// The rigid body this collider belongs to (own object or nearest ancestor), or nullptr when static.
  Rigidbody* attachedRigidbody() const;
  /// World-space bounding box of the shape at the transform's current pose (m).
  Bounds bounds() const;
  /// True while the shape is part of the physics world (false for bad data or without a physics system).
  bool inWorld() const;

  void OnEnable() override;   ///< joins the physics world
  void OnDisable() override;  ///< leaves it
  void OnDestroy() override;  ///< leaves it

  /// Internal: bounding box in the collider's own space before the centre offset and rotation (m, scaled).
  virtual Bounds localBounds(Vector3 lossyScale) const = 0;

 private:
  friend class physics::WorldImpl;
  physics::ColliderRec* rec_ = nullptr;
};

/// A box of `size` around `center`.
class BoxCollider final : public Collider {
 public:
  Vector3 size{1, 1, 1};                                  ///< edge lengths in local space (m)
  Bounds localBounds(Vector3 lossyScale) const override;  ///< see Collider
};

/// A sphere of `radius` around `center`.
class SphereCollider final : public Collider {
 public:
  float radius = 0.5f;  ///< radius (m, scaled by the largest axis of the object's scale)
  Bounds localBounds(Vector3 lossyScale) const override;  ///< see Collider
};

/// A capsule: a cylinder of `height` (end caps included) and `radius` along one local axis.
class CapsuleCollider final : public Collider {
 public:
  float radius = 0.5f;                                    ///< radius of the caps and the cylinder (m)
  float height = 2.0f;                                    ///< total length including both caps (m)
  int direction = 1;                                      ///< axis of the length: 0 = x, 1 = y, 2 = z
  Bounds localBounds(Vector3 lossyScale) const override;  ///< see Collider
};

/// A static triangle mesh (track pieces) or, with `convex`, the convex hull of the points.
/// The geometry is the inline `vertices` / `triangles` lists, or a primitive named by `mesh`:
/// "Cube" (1 m cube), "Quad" (1 m square in the x-y plane) or "Plane" (10 m square in the x-z plane).
/// On a dynamic rigid body a mesh is always used as its convex hull.
class MeshCollider final : public Collider {
 public:
  bool convex = false;  ///< use the convex hull of the vertices
  /// Static triangle meshes only: contacts near an edge shared by two triangles take the normal of the
  /// surface they share, so a wheel rolling across the seam of a ground made of many triangles feels no bump.
  bool smoothEdges = false;
  std::string mesh;               ///< primitive name; empty when `vertices` is given
  std::vector<Vector3> vertices;  ///< local vertex positions (m)
  std::vector<int> triangles;     ///< three vertex indices per triangle, cross(b − a, c − a) facing out
  Bounds localBounds(Vector3 lossyScale) const override;  ///< see Collider
  /// The vertices and triangles in use (the primitive's or the inline lists); empty on bad data.
  void geometry(std::vector<Vector3>& verts, std::vector<int>& tris) const;
  /// Empty when the data is usable, else what is wrong (field and value).
  std::string validate() const override;
};

}  // namespace engine
