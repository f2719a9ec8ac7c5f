// What the mixer's thread spends on pitched voices: one 1024-frame stereo buffer (23 ms of sound
// at 44.1 kHz) per voice, its rate gliding as the engine's does every frame. Goal: all 32 channels
// together far below the buffer's own 23 ms, with the mix bus's summing and limiting on top.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "audio/effects_bus.h"
#include "audio/pitch_resampler.h"

namespace {

void BM_PitchedBuffer(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  std::vector<int16_t> clip(44100 * 2);
  for (size_t i = 0; i < clip.size(); ++i)
    clip[i] = static_cast<int16_t>(8000 * std::sin(0.01 * double(i / 2)));
  std::vector<engine::PitchVoice> v(static_cast<size_t>(voices));
  for (auto& p : v) {
    p.samples = clip.data();
    p.frames = clip.size() / 2;
    p.channels = 2;
    p.loop = true;
  }
  std::vector<int16_t> out(1024 * 2);
  float target = 1;
  for (auto _ : state) {
    target = target > 2.5f ? 0.8f : target * 1.01f;
    for (auto& p : v) renderPitched(p, target, out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * voices);
}
BENCHMARK(BM_PitchedBuffer)->Arg(1)->Arg(32)->Unit(benchmark::kMicrosecond);

// The same voices mixed by the bus: their rendering, the float sum and the limiter. Side by side with
// BM_PitchedBuffer, the difference is what summing and limiting add to a buffer.
void BM_MixBusBuffer(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  std::vector<int16_t> clip(44100 * 2);
  for (size_t i = 0; i < clip.size(); ++i)
    clip[i] = static_cast<int16_t>(8000 * std::sin(0.01 * double(i / 2)));
  engine::EffectsBus bus(44100, 2);
  for (int k = 0; k < voices; ++k) {
    engine::PitchVoice p;
    p.samples = clip.data();
    p.frames = clip.size() / 2;
    p.channels = 2;
    p.loop = true;
    bus.start(p, 0.8f, 1, k == 0);  // the first is the music
  }
  std::vector<int16_t> out(1024 * 2);
  for (auto _ : state) {
    bus.render(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * voices);
}
BENCHMARK(BM_MixBusBuffer)->Arg(1)->Arg(31)->Unit(benchmark::kMicrosecond);

}  // namespace
