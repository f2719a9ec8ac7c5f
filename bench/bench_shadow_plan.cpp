// The shadow planner on what a frame's shadow map holds in a level: ground strips in
// pieces lying side by side and under one another, track slabs with gaps, blocks and
// ramps on them, and the bike's and rider's rounded parts. It runs every frame on the
// main thread before anything is drawn into the map.

#include <benchmark/benchmark.h>

#include <vector>

#include "render/mat4.h"
#include "render/shadow_plan.h"

using namespace engine;

namespace {

ShadowMesh box(Vector3 lo, Vector3 hi, bool square = true) {
  ShadowMesh m;
  m.bounds.centre = {(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
  m.bounds.extents = {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f};
  m.caster = m.receiver = m.flat = true;
  m.square = m.solid = square;
  return m;
}

// 72 meshes over the 90 m of level a shadow map may hold.
std::vector<ShadowMesh> levelSlice() {
  std::vector<ShadowMesh> meshes;
  // Near and far grass beside the track, and the far grass in three bands.
  meshes.push_back(box({-10, -3, -30}, {80, -0.2f, -2}));
  meshes.push_back(box({-10, -3, 2}, {80, -0.2f, 30}));
  for (float z : {-60.0f, -2.0f, 30.0f}) meshes.push_back(box({-10, -3.2f, z}, {80, -0.4f, z + 30}));
  // Track slabs, 4 m long with 0.5 m gaps, on a deck under them.
  meshes.push_back(box({-10, -4, -2}, {80, -1, 2}));
  for (float x = -10; x < 80; x += 4.5f) meshes.push_back(box({x, -1, -2}, {x + 4, 0, 2}));
  // Blocks and stacked crates on the track; ramps turned about z (not square).
  for (float x = -4; x < 80; x += 9) {
    meshes.push_back(box({x, 0, -1}, {x + 1, 1, 1}));
    meshes.push_back(box({x + 0.2f, 1, -0.8f}, {x + 0.8f, 1.6f, 0.8f}));
    meshes.push_back(box({x + 3, 0, -1.5f}, {x + 6, 1.2f, 1.5f}, false));
  }
  // The bike and rider: wheels, frame, limbs.
  for (int i = 0; i < 16; ++i) {
    ShadowMesh part =
        box({20.0f + 0.1f * i, 0.3f + 0.08f * i, -0.3f}, {20.6f + 0.1f * i, 0.7f + 0.08f * i, 0.3f});
    part.flat = part.square = part.solid = false;
    meshes.push_back(part);
  }
  return meshes;
}

void BM_PlanShadowsLevelSlice(benchmark::State& state) {
  const std::vector<ShadowMesh> meshes = levelSlice();
  const Vector3 light = Vector3{0.5f, -0.8f, 0.33f}.normalized();
  // The camera beside the track, looking at the bike.
  const std::vector<Frustum> views = {Frustum::fromMatrix(Mat4::perspective(60, 16.0f / 9.0f, 0.3f, 80) *
                                                          Mat4::view({15, 3, -12}, Quaternion::identity()))};
  std::vector<ShadowRole> roles;
  for (auto _ : state) {
    planShadows(meshes, light, 0.06f, views, roles);
    benchmark::DoNotOptimize(roles.data());
  }
  state.counters["meshes"] = static_cast<double>(meshes.size());
}
BENCHMARK(BM_PlanShadowsLevelSlice)->Unit(benchmark::kMicrosecond);

}  // namespace
