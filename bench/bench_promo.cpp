// Main-thread cost of the more-games feed and its icon, which come from the network.
// Goals: a hostile feed (20,000 nested levels in 140 kB, or 0.84 MB of nesting, or a flat
// 1 MiB document) is read and logged in well under one 16 ms frame; a 4096 × 4096 icon
// decodes off the main thread, so no frame while it decodes takes more than a few ms
// (counter max_frame_ms). Run: build-*/bench/bench_promo

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/picture_decode.h"
#include "game/promo/feed.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

std::string nested(size_t bytes) {
  std::string open, close;
  while (open.size() + close.size() + 15 < bytes) open += "<games>", close += "</games>";
  return open + close;
}

std::string flat(size_t bytes) {
  std::string s = "<games><newgame icon=\"http://h/i.png\" linkto=\"l\"/>";
  while (s.size() < bytes) s += "<newgame icon=\"http://h/\x1b[0m.png\" linkto=\"x\"/>";
  return s + "</games>";
}

void BM_ReadFeed(benchmark::State& state, std::string feed) {
  engine::Debug::SetEcho(false);
  for (auto _ : state) {
    engine::Debug::ClearLog();
    benchmark::DoNotOptimize(promo::readFeed(feed));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * feed.size()));
}
BENCHMARK_CAPTURE(BM_ReadFeed, nested_140kB, nested(140000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadFeed, nested_840kB, nested(840000))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadFeed, flat_1MiB, flat((1 << 20) - 64))->Unit(benchmark::kMillisecond);

std::vector<uint8_t> bigPng() {
  constexpr int kSide = 4096;
  std::vector<uint8_t> px(size_t{kSide} * kSide * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);
  std::vector<uint8_t> out;
  auto sink = [](void* ctx, void* data, int n) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + n);
  };
  stbi_write_png_compression_level = 1;
  stbi_write_png_to_func(sink, &out, kSide, kSide, 4, px.data(), kSide * 4);
  return out;
}

void BM_IconDecodeFrames(benchmark::State& state) {
  static const std::vector<uint8_t> png = bigPng();
  engine::Debug::SetEcho(false);
  engine::Engine engine{engine::EngineOptions{}};
  double worst = 0;
  for (auto _ : state) {
    auto decode = engine::PictureDecode::Start(png, "icon");
    while (!decode->isDone()) {
      const auto t0 = std::chrono::steady_clock::now();
      engine.frame(1.0 / 60.0);
      worst = std::max(
          worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    if (!decode->texture()) state.SkipWithError(decode->error().c_str());
  }
  state.counters["max_frame_ms"] = worst;
}
BENCHMARK(BM_IconDecodeFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
