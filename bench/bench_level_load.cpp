// How a level's load grows with its length: the engine started headless on TraxLevel-1, on
// "BenchLongLevel" (the same track ten times over) and on "BenchFloor" (a camera only), one frame each,
// in turn within every iteration. The floor's run is the engine's own start, taken off both loads;
// "long_over_normal" is the long level's load over the normal one's (goal <= 2).
//
//   taskset -c 0 <build>/bench/bench_level_load

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/debug.h"
#include "engine/runner.h"
#include "game/register_game_types.h"
#include "game/start_game_run.h"

namespace {

double runSeconds(const char* scene, const std::filesystem::path& dataDir) {
  engine::RunOptions o;
  o.headless = true;
  o.scene = scene;
  o.seconds = 1e-6;  // one frame: the load and the scene's first update
  o.dataDir = dataDir.string();
  std::filesystem::remove_all(dataDir);
  const auto t0 = std::chrono::steady_clock::now();
  const int rc = engine::run(o, [](engine::TypeRegistry& r) {
    registerGameTypes(r);
    startGameRun();
  });
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return rc == 0 ? s : -1;
}

void BM_LevelLoad(benchmark::State& state) {
  engine::Debug::SetEcho(false);
  const auto dataDir = std::filesystem::temp_directory_path() / "stuntbike_bench_level_load";
  double floor = 0, normal = 0, longer = 0;
  for (auto _ : state) {
    const double f = runSeconds("BenchFloor", dataDir), n = runSeconds("TraxLevel-1", dataDir),
                 l = runSeconds("BenchLongLevel", dataDir);
    if (f < 0 || n < 0 || l < 0) {
      state.SkipWithError("a scene did not load");
      return;
    }
    floor += f, normal += n, longer += l;
  }
  const double k = 1000.0 / static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floor * k;
  state.counters["normal_load_ms"] = (normal - floor) * k;
  state.counters["long_load_ms"] = (longer - floor) * k;
  state.counters["long_over_normal"] = (longer - floor) / (normal - floor);
}
BENCHMARK(BM_LevelLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
