// 200 running tweens advanced by one frame (goal: ≤ 20 µs a frame).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/screen_image.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "tween/tween_system.h"

namespace {

using namespace engine;

// kind 0: all moves; kind 1: a mix of moves, scales and fades (a menu transition).
void advance200(benchmark::State& state) {
  Debug::SetEcho(false);
  Engine e;
  const bool mixed = state.range(0) == 1;
  for (int i = 0; i < 200; ++i) {
    GameObject* go = GameObject::Create(std::to_string(i));
    go->AddComponent<ScreenImage>();
    // Long enough never to end during the run; different values so no conflict merges them.
    const TweenArgs args{.x = 1.0f + i, .y = 2, .alpha = 0, .time = 1e7f, .easetype = "easeInOutElastic"};
    switch (mixed ? i % 3 : 0) {
      case 0:
        Tween::MoveTo(go, args);
        break;
      case 1:
        Tween::ScaleTo(go, args);
        break;
      default:
        Tween::FadeTo(go, args);
        break;
    }
  }
  TweenSystem& tweens = *TweenSystem::current();
  for (auto _ : state) tweens.update(1.0f / 60);
  state.counters["tweens"] = static_cast<double>(tweens.size());
}
BENCHMARK(advance200)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
