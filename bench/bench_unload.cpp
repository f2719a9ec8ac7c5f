// Unloading a scene of N root objects must cost about the same per object at
// any N. Each run builds worlds of 10,000 and 100,000 roots (each with an
// updating component, a child and a pending timed call on a few), unloads them
// with a scene load, and reports the time per object at both sizes side by side
// and their ratio: about 1 when unloading is linear, about 10 when quadratic.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/reflection.h"
#include "engine/scene_manager.h"
#include "engine/transform.h"

using namespace engine;

namespace {

class Ticker : public Behaviour {
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
  void LateUpdate() override { ++ticks; }
  void tick() { ++ticks; }
};

EngineOptions options() {
  EngineOptions o;
  o.registerTypes = [](TypeRegistry& r) { r.add<Ticker>("Ticker").method("tick", &Ticker::tick); };
  return o;
}

// Nanoseconds per object to unload `roots` root objects (each with one child).
double unloadNsPerObject(int roots) {
  Engine e(options());
  for (int i = 0; i < roots; ++i) {
    GameObject* go = GameObject::Create("piece" + std::to_string(i));
    auto* t = go->AddComponent<Ticker>();
    if (i % 100 == 0) t->Invoke("tick", 100);
    GameObject::Create("child")->transform()->SetParent(go->transform());
  }
  e.frame(1.0 / 60);
  auto start = std::chrono::steady_clock::now();
  auto r = SceneManager::LoadSceneFromString(R"({"objects": []})", "empty");
  auto end = std::chrono::steady_clock::now();
  if (!r) return -1;
  return std::chrono::duration<double, std::nano>(end - start).count() / (2.0 * roots);
}

void BM_UnloadPerObject10kVs100k(benchmark::State& st) {
  Debug::SetEcho(false);
  double small = 0, large = 0;
  for (auto _ : st) {
    small = unloadNsPerObject(10000);
    large = unloadNsPerObject(100000);
    if (small < 0 || large < 0) st.SkipWithError("the empty scene did not load");
  }
  st.counters["ns_per_object_10k"] = small;
  st.counters["ns_per_object_100k"] = large;
  st.counters["ratio_100k_to_10k"] = large / small;
}
BENCHMARK(BM_UnloadPerObject10kVs100k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
