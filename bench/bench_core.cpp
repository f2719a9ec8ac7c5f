// Core engine overhead: a frame of 1,000 updating objects, and loading a
// 500-object scene from JSON.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/reflection.h"
#include "engine/scene_manager.h"

using namespace engine;

namespace {

// Gives both benchmarks their work: the three registered fields make the loader set a number, a
// vector and a string on each object, while ticks is left unregistered and changes only in Update,
// by 1 a call at the scene's speed of 2.5.
class Spinner : public Behaviour {
 public:
  float speed = 1;
  int ticks = 0;
  Vector3 offset;
  std::string label;
  void Update() override { ticks += speed > 0; }
};

EngineOptions options() {
  EngineOptions o;
  o.registerTypes = [](TypeRegistry& r) {
    r.add<Spinner>("Spinner")
        .field("speed", &Spinner::speed)
        .field("offset", &Spinner::offset)
        .field("label", &Spinner::label);
  };
  return o;
}

// The comma goes before each object but the first, so the list is valid JSON at any count: 0 gives
// an empty array, 2 gives piece0 at x = 0 and piece1 at x = 1.
std::string sceneJson(int objects) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < objects; ++i) {
    if (i) s += ",";
    s +=
        R"({"name": "piece)" + std::to_string(i) + R"(", "tag": "Ground", "position": [)" +
        std::to_string(i) +
        R"(, 0, 0], "rotation": [0, 0, 15], "components": [{"type": "Spinner", "speed": 2.5, "offset": [1, 2, 3], "label": "x"}]})";
  }
  return s + "]}";
}

void BM_Frame1000Updates(benchmark::State& st) {
  Debug::SetEcho(false);
  Engine e(options());
  auto r = SceneManager::LoadSceneFromString(sceneJson(1000), "bench");
  if (!r) st.SkipWithError(r.error().c_str());
  // One frame runs untimed, which keeps first-frame work out of the figure.
  e.frame(1.0 / 60);
  for (auto _ : st) e.frame(1.0 / 60);
}
BENCHMARK(BM_Frame1000Updates)->Unit(benchmark::kMicrosecond);

void BM_LoadScene500(benchmark::State& st) {
  Debug::SetEcho(false);
  Engine e(options());
  // Built once outside the loop, so building the string is not timed.
  std::string json = sceneJson(500);
  for (auto _ : st) {
    auto r = SceneManager::LoadSceneFromString(json, "bench");
    if (!r) st.SkipWithError(r.error().c_str());
  }
}
BENCHMARK(BM_LoadScene500)->Unit(benchmark::kMillisecond);

}  // namespace
