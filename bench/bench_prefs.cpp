// Cost of one PlayerPrefs call on a store on disk (WAL, synchronous=NORMAL).
// Goal: a write well under 1 ms. Run: build-*/bench/bench_prefs

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/player_prefs.h"
#include "storage/prefs_store.h"

namespace {
namespace fs = std::filesystem;

// A store in a fresh directory under the working directory (a real disk, unlike a tmpfs /tmp),
// installed in an engine of its own: PlayerPrefs reaches its store through the running engine.
class DiskStore {
 public:
  DiskStore() {
    std::string pattern = (fs::current_path() / "bench-prefs-XXXXXX").string();
    dir_ = mkdtemp(pattern.data()) ? pattern : "";
    store_ = engine::PrefsStore::open(dir_);
    engine::PlayerPrefs::UseStore(store_.get());
  }
  ~DiskStore() {
    engine::PlayerPrefs::UseStore(nullptr);
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  bool onDisk() const { return !store_->isInMemory(); }

 private:
  engine::Engine engine_;
  fs::path dir_;
  std::unique_ptr<engine::PrefsStore> store_;
};

void BM_SetInt(benchmark::State& state) {
  DiskStore store;
  if (!store.onDisk()) state.SkipWithError("store fell back to memory");
  int i = 0;
  for (auto _ : state) engine::PlayerPrefs::SetInt("Scoredata", ++i);
}
BENCHMARK(BM_SetInt);

void BM_SetString(benchmark::State& state) {
  DiskStore store;
  if (!store.onDisk()) state.SkipWithError("store fell back to memory");
  int i = 0;
  for (auto _ : state) engine::PlayerPrefs::SetString("bike" + std::to_string(++i % 7 + 1) + "data", "true");
}
BENCHMARK(BM_SetString);

void BM_GetInt(benchmark::State& state) {
  DiskStore store;
  if (!store.onDisk()) state.SkipWithError("store fell back to memory");
  for (int k = 0; k < 20; ++k) engine::PlayerPrefs::SetInt("key" + std::to_string(k), k);
  engine::PlayerPrefs::SetInt("allleveldata", 15);
  for (auto _ : state) benchmark::DoNotOptimize(engine::PlayerPrefs::GetInt("allleveldata"));
}
BENCHMARK(BM_GetInt);

}  // namespace
