// An input script's cost grows with its events, not their square: a script of 10^6 events, parsed and
// played through the input system for 60 frames, against one of 10^5 in the same run (goal: ratio ≤ 12;
// 10 is linear, the rest is the larger one's memory missing the caches).
// The events are the hostile mix: fingers down in one frame (the touch look-up), a key pressed and
// released many times at one instant (events waiting frame after frame), taps (their lifts).

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <ctime>
#include <limits>
#include <string>

#include "engine/debug.h"
#include "input/input_script.h"
#include "input/input_system.h"

namespace {

using namespace engine;

std::string hostileScript(int events) {
  std::string s;
  const int quarter = events / 4;
  for (int i = 0; i < quarter; ++i) s += "at 0 touch " + std::to_string(i) + " down 10 20\n";
  for (int i = 0; i < quarter; ++i) s += i % 2 ? "at 0 key Up up\n" : "at 0 key Up down\n";
  for (int i = 0; i < quarter; ++i) s += "at 0.1 tap 30 40\n";
  for (int i = 0; i < quarter; ++i) s += "at 0.5 touch " + std::to_string(i) + " up\n";
  return s;
}

double g_parseS = 0;  // of the last play()

// This thread's CPU time (s): the machine may be busy with other work, which wall time would count.
double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds to parse `text` and play it for 60 frames.
double play(const std::string& text) {
  const double t0 = cpuSeconds();
  auto script = InputScript::parse(text, "bench.input");
  if (!script) std::abort();
  g_parseS = cpuSeconds() - t0;
  InputSystem input;
  for (int frame = 1; frame <= 60; ++frame) {
    script->apply(frame / 60.0, input, {});
    input.update();
  }
  benchmark::DoNotOptimize(input.touches().size());
  return cpuSeconds() - t0;
}

// The fastest of the iterations of each, so another build on the machine does not skew the ratio. Freed
// memory stays with the process: otherwise the allocator hands the large run's back to the system each
// time and it pays the page faults again, while the small one's is reused, which says nothing of the
// script's own cost (with trimming on, the ratio reads 13 to 14).
void inputScriptMillionVersusHundredThousand(benchmark::State& state) {
  Debug::SetEcho(false);
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  const std::string small = hostileScript(100000), large = hostileScript(1000000);
  double smallS = 1e9, largeS = 1e9, smallParse = 1e9, largeParse = 1e9;
  for (auto _ : state) {
    smallS = std::min(smallS, play(small));
    smallParse = std::min(smallParse, g_parseS);
    largeS = std::min(largeS, play(large));
    largeParse = std::min(largeParse, g_parseS);
  }
  state.counters["events_1e5_ms"] = smallS * 1000;
  state.counters["events_1e6_ms"] = largeS * 1000;
  state.counters["parse_1e5_ms"] = smallParse * 1000;
  state.counters["parse_1e6_ms"] = largeParse * 1000;
  state.counters["ratio"] = largeS / smallS;
}
BENCHMARK(inputScriptMillionVersusHundredThousand)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
