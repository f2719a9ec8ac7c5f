// The recorded TraxLevel-1 ride replayed headless in-process, from the level's load to the
// results scene, pass after pass in one process (each checked to reach the results): reports game
// seconds simulated per wall second ("x_real_time", goal >= 300).
//
//   taskset -c 0 <build>/bench/bench_ride

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/debug.h"
#include "engine/resources.h"
#include "engine/runner.h"
#include "game/register_game_types.h"
#include "game/start_game_run.h"

namespace {

std::filesystem::path recording() {
  return engine::Resources::assetDir().parent_path() / "tests" / "scenarios" / "traxlevel1_ride.rec";
}

// Game time of the recording: the sum of its frame times.
double recordedSeconds(const std::filesystem::path& rec) {
  std::ifstream in(rec);
  std::string line;
  double total = 0;
  while (std::getline(in, line))
    if (line.rfind("frame ", 0) == 0) total += std::stod(line.substr(6));
  return total;
}

// The scene a run's dump says it ended in.
std::string endScene(const std::filesystem::path& dump) {
  std::ifstream in(dump);
  const auto doc = nlohmann::json::parse(in, nullptr, false);
  return doc.is_object() && doc.contains("scene") && doc["scene"].is_string()
             ? doc["scene"].get<std::string>()
             : "";
}

void BM_RideReplay(benchmark::State& state) {
  engine::Debug::SetEcho(false);
  const auto rec = recording();
  const double game = recordedSeconds(rec);
  if (game <= 0) {
    state.SkipWithError(("no recording at " + rec.string()).c_str());
    return;
  }
  const auto dataDir = std::filesystem::temp_directory_path() / "stuntbike_bench_ride";
  engine::RunOptions o;
  o.headless = true;
  o.scene = "TraxLevel-1";
  o.inputScript = rec.string();
  o.untilScene = "LevelComplete";
  o.seconds = 120;
  o.dataDir = dataDir.string();
  // Every pass must be the whole recorded ride: a pass that kept an earlier one's state once stood
  // still until the time cap, and the figure measured that instead.
  const auto dump = std::filesystem::temp_directory_path() / "stuntbike_bench_ride.json";
  o.dumpFile = dump.string();
  for (auto _ : state) {
    std::filesystem::remove_all(dataDir);
    int rc = engine::run(o, [](engine::TypeRegistry& r) {
      registerGameTypes(r);
      startGameRun();
    });
    if (rc != 0) {
      state.SkipWithError("the replay failed");
      break;
    }
    state.PauseTiming();
    const bool finished = endScene(dump) == o.untilScene;
    state.ResumeTiming();
    if (!finished) {
      state.SkipWithError("a pass did not reach the results scene");
      break;
    }
  }
  state.counters["game_s"] = game;
  state.counters["x_real_time"] =
      benchmark::Counter(game * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RideReplay)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
