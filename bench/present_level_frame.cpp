// A level-sized scene drawn through the real window system: a bike rig, 300
// track pieces, 10 screen images and GUI text at 1280 × 720. Needs a display
// (run under xvfb-run, or with SDL_VIDEODRIVER=offscreen); see bench/present_figures.sh.
//
// Counters: fps (wall-clock frames per second), main_cpu_ms (main-thread CPU per
// frame, GL command submission included), engine_cpu_ms (main-thread CPU per frame
// outside the renderer and buffer swap), first_frame_ms (process start to the
// first presented frame), peak_rss_mb.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/gui.h"
#include "engine/light.h"
#include "engine/mesh_renderer.h"
#include "engine/particle_system.h"
#include "engine/screen_image.h"
#include "engine/transform.h"
#include "engine/window.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;
// Set during static initialisation, before main runs, so first_frame_ms also covers the benchmark
// library's setup, opening the window and building the level.
const Clock::time_point g_processStart = Clock::now();

// Counts only the calling thread's CPU time: sleeping or blocking in a swap adds nothing, nor does
// work on other threads. Only differences between two readings are meaningful.
double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Wraps the window system to time the main-thread CPU spent in render and present.
class TimedSystem : public EngineSystem {
 public:
  // Takes ownership of the wrapped system, which must not be null because every override forwards
  // to it unchecked.
  explicit TimedSystem(std::unique_ptr<EngineSystem> inner) : inner_(std::move(inner)) {}
  void readInput() override { inner_->readInput(); }
  void render() override {
    timed([&] { inner_->render(); });
  }
  void present() override {
    timed([&] { inner_->present(); });
    // Zero means no frame has been presented yet, so only the first call stores a time. The clock
    // is read after the inner present returns, so the swap is included.
    if (!firstFrameMs_)
      firstFrameMs_ = std::chrono::duration<double, std::milli>(Clock::now() - g_processStart).count();
  }
  void endFrame() override { inner_->endFrame(); }
  double drawCpu = 0;
  double firstFrameMs_ = 0;

 private:
  // Adds to drawCpu rather than replacing it: a frame's render and present both accumulate until
  // the benchmark resets the sum.
  template <class F>
  void timed(F f) {
    double t = threadCpuSeconds();
    f();
    drawCpu += threadCpuSeconds() - t;
  }
  std::unique_ptr<EngineSystem> inner_;
};

class Hud : public Component {
 public:
  void OnGUI() override {
    GUIStyle s = GUI::defaultLabelStyle();
    s.fontSize = 24;
    GUI::Label(Rect{20, 20, 200, 40}, "0:12.4", s);
    GUI::Label(Rect{560, 20, 200, 40}, "Level 7", s);
  }
};

std::shared_ptr<Texture> picture(int w, int h) {
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  // The cast comes first so the product is computed in size_t, not int. Four bytes per pixel make
  // a 128 x 128 picture 65536 bytes.
  t->rgba.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < t->rgba.size(); i += 4)
    t->rgba[i] = 200, t->rgba[i + 1] = 120, t->rgba[i + 2] = 40, t->rgba[i + 3] = 255;
  t->version = 1;
  return t;
}

void buildLevel() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->setPosition({-25, 5, -15});
  cam->transform()->LookAt({0, 0, 0});
  cam->AddComponent<Camera>();
  GameObject* sun = GameObject::Create("sun");
  sun->transform()->setEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();
  for (int i = 0; i < 300; ++i) {
    GameObject* piece = GameObject::Create("track" + std::to_string(i));
    // Pieces sit 4 apart, matching their x scale, from x = -200 to 996, and their height waves
    // between -2 and 2.
    piece->transform()->setPosition({static_cast<float>(i) * 4.0f - 200, std::sin(i * 0.3f) * 2, 0});
    piece->transform()->setLocalScale({4, 0.5f, 6});
    piece->AddComponent<MeshRenderer>()->material.color = {0.55f, 0.45f, 0.35f, 1};
  }
  // The bike rig: frame, wheels, rider.
  const char* meshes[] = {"box", "cylinder", "cylinder", "capsule", "sphere", "capsule", "capsule", "box"};
  for (int i = 0; i < 16; ++i) {
    GameObject* part = GameObject::Create("bike" + std::to_string(i));
    // Integer division and remainder lay the 16 parts out as a 4 x 4 grid: part 5 lands at x =
    // 0.4, y = 1.4.
    part->transform()->setPosition(
        {static_cast<float>(i % 4) * 0.4f, 1 + static_cast<float>(i / 4) * 0.4f, 0});
    part->transform()->setLocalScale({0.4f, 0.4f, 0.4f});
    auto* mr = part->AddComponent<MeshRenderer>();
    mr->mesh = meshes[i % 8];
    mr->material.color = {0.8f, 0.1f, 0.1f, 1};
  }
  GameObject::Create("dirt")->AddComponent<ParticleSystem>();
  for (int i = 0; i < 10; ++i) {
    GameObject* img = GameObject::Create("hud" + std::to_string(i));
    img->transform()->setPosition({0.1f * static_cast<float>(i), 0.1f, static_cast<float>(i)});
    img->transform()->setLocalScale({0, 0, 0});
    auto* si = img->AddComponent<ScreenImage>();
    // Each image gets its own texture object, so ten separate textures are in use rather than one
    // shared.
    si->texture = picture(128, 128);
    si->pixelInset = {-50, -50, 100, 100};
  }
  GameObject::Create("hud")->AddComponent<Hud>();
}

void BM_LevelFrame(benchmark::State& state) {
  EngineOptions eo;
  eo.headless = false;
  Engine engine(eo);
  WindowOptions wo;
  wo.benchmark = true;
  auto sys = createWindowSystem(wo);
  if (!sys) {
    state.SkipWithError(sys.error().c_str());
    return;
  }
  // Ownership moves to the engine; the raw pointer is kept to read the timings later. The cast
  // relies on addSystem returning the object it was given.
  auto* timed =
      static_cast<TimedSystem*>(engine.addSystem(std::make_unique<TimedSystem>(std::move(sys).value())));
  buildLevel();
  for (int i = 0; i < 30; ++i) engine.frame(1.0 / 60);  // warm-up: textures, atlases, shaders
  // Reset after the warm-up, next to the cpu0 reading, so both totals cover the same frames and
  // can be subtracted. firstFrameMs_ is left alone, since the first present happened during the
  // warm-up.
  timed->drawCpu = 0;
  double cpu0 = threadCpuSeconds();
  auto wall0 = Clock::now();
  int64_t frames = 0;
  for (auto _ : state) {
    engine.frame(1.0 / 60);
    ++frames;
  }
  double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
  double cpu = threadCpuSeconds() - cpu0;
  state.counters["fps"] = static_cast<double>(frames) / wall;
  state.counters["main_cpu_ms"] = cpu / static_cast<double>(frames) * 1e3;
  // With 1.2 s of thread CPU, 0.9 s of it drawing, over 600 frames, this gives 0.5 ms.
  state.counters["engine_cpu_ms"] = (cpu - timed->drawCpu) / static_cast<double>(frames) * 1e3;
  state.counters["first_frame_ms"] = timed->firstFrameMs_;
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  // Linux reports ru_maxrss in KiB, hence the division. The peak is for the whole process, warm-up
  // included.
  state.counters["peak_rss_mb"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
}
// A fixed count stops the library from calling the function again with growing counts, which would
// rebuild the engine and level each time. 600 frames are 10 s of game time.
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace
