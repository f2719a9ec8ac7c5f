// Building ground from a profile: the collider's triangles and the drawn mesh from the points, and the
// physics shape with the triangle neighbours its smooth seams need, side by side with the same shape
// without them (the reference). A long course has a few thousand points.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/collider.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ground_profile.h"
#include "physics/physics_system.h"

using namespace engine;

namespace {

std::vector<Vector2> hills(int n) {
  std::vector<Vector2> p;
  for (int i = 0; i <= n; ++i) {
    const float x = 0.5f * static_cast<float>(i);
    p.push_back({x, 2 * std::sin(x / 9) + 0.5f * std::sin(x / 2.3f)});
  }
  return p;
}

void BM_GroundGeometry(benchmark::State& state) {
  GroundProfile g;
  g.points = hills(static_cast<int>(state.range(0)));
  std::vector<Vector3> v;
  std::vector<int> t;
  for (auto _ : state) {
    g.colliderGeometry(v, t);
    benchmark::DoNotOptimize(g.buildMesh());
  }
  state.counters["triangles"] = static_cast<double>(t.size() / 3);
}
BENCHMARK(BM_GroundGeometry)->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The physics shape built again (its collider leaving and joining the world), seams smoothed or not.
void BM_GroundShape(benchmark::State& state) {
  Debug::SetEcho(false);
  auto engine = std::make_unique<Engine>(EngineOptions{});
  if (!engine->system<PhysicsSystem>()) engine->addSystem(createPhysicsSystem());
  GameObject* go = GameObject::Create("ground");
  auto* g = go->AddComponent<GroundProfile>();
  g->points = hills(static_cast<int>(state.range(0)));
  g->rebuild();
  auto* c = go->GetComponent<MeshCollider>();
  c->smoothEdges = state.range(1) != 0;
  for (auto _ : state) {
    c->setEnabled(false);
    c->setEnabled(true);
  }
  state.SetLabel(state.range(1) ? "smooth seams" : "reference: plain triangles");
}
BENCHMARK(BM_GroundShape)->Args({2000, 0})->Args({2000, 1})->Unit(benchmark::kMillisecond);

}  // namespace
