#pragma once
// Physics: world-wide settings, the layer collision matrix and ray casts.
//
// Layers (0 to 31) come from GameObject::layer. Their names are data: the
// scene list's "layers" object, or without one the engine's own names
// 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
// Every pair of layers collides until IgnoreLayerCollision switches it off; a
// change takes effect at once, also for pairs already touching or resting.

#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "engine/collider.h"
#include "engine/math.h"
#include "engine/rigidbody.h"

namespace engine {

/// The result of a ray cast.
struct RaycastHit {
  Vector3 point;                   ///< where the ray met the surface (m)
  Vector3 normal;                  ///< surface normal there
  float distance = 0;              ///< from the ray origin (m)
  Collider* collider = nullptr;    ///< the collider hit
  Rigidbody* rigidbody = nullptr;  ///< its rigid body, or nullptr
  Transform* transform = nullptr;  ///< the rigid body's transform, or the collider's when static
};

/// Layer names and masks, by the layer table in force (see above).
namespace LayerMask {
/// The layer named `name` (0 to 31), or −1.
int NameToLayer(std::string_view name);
/// The name of `layer`, or "" for an unnamed layer.
std::string LayerToName(int layer);
/// A mask with the bits of the named layers (unknown names add nothing).
int GetMask(std::initializer_list<std::string_view> names);
}  // namespace LayerMask

/// World-wide physics.
namespace Physics {
inline constexpr int IgnoreRaycastLayer = 1 << 2;                 ///< the bit of "Ignore Raycast"
inline constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;  ///< every layer but "Ignore Raycast"
inline constexpr int AllLayers = ~0;                              ///< every layer
inline constexpr float Infinity = std::numeric_limits<float>::infinity();  ///< no distance limit

/// Casts a ray; true and `hit` filled when it meets a collider of a layer in `layerMask`
/// within `maxDistance` (m). Triggers are hit unless queriesHitTriggers() is false.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
             int layerMask = DefaultRaycastLayers);
/// Raycast without a hit record.
bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
             int layerMask = DefaultRaycastLayers);
/// Raycast along a Ray.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
             int layerMask = DefaultRaycastLayers);

/// The function that turns a screen point (pixels, origin lower left) into a ray of the main camera.
using ScreenRayProvider = std::function<bool(Vector2 screenPoint, Ray& ray)>;
/// Installs the main camera's screen-ray function (the camera module does this).
void setScreenRayProvider(ScreenRayProvider provider);
/// Casts the main camera's ray through a screen point; false when nothing is hit or there is no camera.
bool RaycastFromScreen(Vector2 screenPoint, RaycastHit& hit, float maxDistance = Infinity,
                       int layerMask = DefaultRaycastLayers);

/// Switches collisions between layers a and b off (or back on with ignore = false), at once.
void IgnoreLayerCollision(int a, int b, bool ignore = true);
/// True when collisions between layers a and b are switched off.
bool GetIgnoreLayerCollision(int a, int b);

/// Gravity (m/s²), default (0, −9.81, 0).
Vector3 gravity();
/// Sets gravity for every body (wakes them).
void setGravity(Vector3 g);
/// Constraint solver iterations per step (default 6, or the setting "physics.solverIterations").
int solverIterationCount();
/// Sets the solver iterations per step (at least 1).
void setSolverIterationCount(int n);
/// Whether ray casts hit triggers (default true).
bool queriesHitTriggers();
/// Sets whether ray casts hit triggers.
void setQueriesHitTriggers(bool on);
}  // namespace Physics

}  // namespace engine
