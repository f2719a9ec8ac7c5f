// The static physics API: layer names (read from the layer table in force), the collision
// matrix, world settings and ray casts.

#include "engine/physics.h"

#include "core/context.h"
#include "core/layer_table.h"
#include "engine/debug.h"
#include "physics/bullet_world.h"

namespace engine {

namespace {
// Outside a running engine there is no scene list to name the game's layers: the engine's own names.
template <class F>
auto withLayers(F read) {
  // The fallback table is a temporary that is gone once its return ends, so the reader has to hand
  // back a value of its own. The auto return types here and in the callers' lambdas drop a
  // reference.
  if (currentContext()) return read(layerTable());
  return read(LayerTable());
}

bool validLayer(int l, const char* fn) {
  if (l >= 0 && l < 32) return true;
  Debug::LogWarning(std::string("Physics.") + fn + ": layer " + std::to_string(l) + " is outside 0 to 31");
  return false;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  return withLayers([name](const LayerTable& t) { return t.layer(name); });
}

std::string LayerMask::LayerToName(int layer) {
  return withLayers([layer](const LayerTable& t) { return t.name(layer); });
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  // A name whose lookup is negative adds no bit and gives no warning. Names on layers 0 and 3 give
  // 1 | 8 = 9; an empty list gives 0.
  for (auto n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
  return mask;
}

namespace Physics {

// The direction may have any length, since the world normalises it. Hit is written only when the
// result is true, so on a miss it keeps what the caller had in it.
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
  auto* w = physics::currentWorld();
  if (!w) return false;
  // A zero direction or a maxDistance that is not above 0 passes this test, and the world then
  // answers false without a warning.
  if (!origin.isFinite() || !direction.isFinite()) {
    Debug::LogWarning("Physics.Raycast: refused a non-finite ray");
    return false;
  }
  return w->raycast(origin, direction, maxDistance, layerMask, hit, nullptr,
                    physics::settings().queriesHitTriggers);
}

bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask);
}

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

void setScreenRayProvider(ScreenRayProvider provider) { physics::settings().screenRay = std::move(provider); }

bool RaycastFromScreen(Vector2 screenPoint, RaycastHit& hit, float maxDistance, int layerMask) {
  auto& provider = physics::settings().screenRay;
  Ray ray;
  if (!provider || !provider(screenPoint, ray)) return false;
  return Raycast(ray, hit, maxDistance, layerMask);
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!validLayer(a, "IgnoreLayerCollision") || !validLayer(b, "IgnoreLayerCollision")) return;
  auto& s = physics::settings();
  // An unchanged setting stops here, which spares the world a pass over its pairs and objects.
  if (s.layersCollide(a, b) == !ignore) return;
  // Both rows are written to keep the matrix symmetric: ignoring layers 2 and 5 clears bit 5 in
  // row 2 and bit 2 in row 5.
  if (ignore) {
    s.collides[a] &= ~(1u << b);
    s.collides[b] &= ~(1u << a);
  } else {
    s.collides[a] |= 1u << b;
    s.collides[b] |= 1u << a;
  }
  // The matrix must be final by now, because the world refilters its existing pairs against it
  // during this call.
  if (auto* w = physics::currentWorld()) w->layerMatrixChanged();
}

bool GetIgnoreLayerCollision(int a, int b) {
  // After the warning, an invalid layer gives the same answer as a pair that does collide.
  if (!validLayer(a, "GetIgnoreLayerCollision") || !validLayer(b, "GetIgnoreLayerCollision")) return false;
  return !physics::settings().layersCollide(a, b);
}

Vector3 gravity() { return physics::settings().gravity; }

void setGravity(Vector3 g) {
  if (!g.isFinite()) {
    Debug::LogWarning("Physics.gravity: refused a non-finite value");
    return;
  }
  physics::settings().gravity = g;
  if (auto* w = physics::currentWorld()) w->gravityChanged();
}

int solverIterationCount() { return physics::settings().solverIterations; }

void setSolverIterationCount(int n) {
  if (n < 1) {
    Debug::LogWarning("Physics.solverIterationCount: refused " + std::to_string(n) + " (must be at least 1)");
    return;
  }
  physics::settings().solverIterations = n;
  if (auto* w = physics::currentWorld()) w->solverIterationsChanged();
}

bool queriesHitTriggers() { return physics::settings().queriesHitTriggers; }
void setQueriesHitTriggers(bool on) { physics::settings().queriesHitTriggers = on; }

}  // namespace Physics

}  // namespace engine
