// Sections: opening · frame hooks · events · screenshots · the benchmark line

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/audio_device.h"
#include "engine/debug.h"
#include "engine/display.h"
#include "engine/screen.h"
#include "engine/settings.h"
#include "engine/time.h"
#include "engine/window.h"
#include "input/input_system.h"
#include "platform/sdl_input.h"
#include "render/gl_api.h"
#include "render/gl_renderer.h"
#include "render/resource_hooks.h"
#include "render/screenshot.h"
#include "ui/gui_system.h"

namespace engine {

namespace {

// Owns the SDL window, its OpenGL context, the renderer, sound and the input mapper. open builds
// them in order, and if it fails midway the destructor takes down whatever was made. In a frame,
// readInput pumps SDL's events, render draws the scene, present lays the GUI over it, saves
// screenshots and swaps, and endFrame updates the sound; render must come before present.
class WindowSystem final : public EngineSystem {
 public:
  ~WindowSystem() override;
  static Result<std::unique_ptr<EngineSystem>> open(const WindowOptions& o);

  void readInput() override;
  void render() override;
  void present() override;
  void endFrame() override;

 private:
  WindowSystem() = default;
  void handleWindowKey(const SDL_Event& e);
  void toggleFullscreen();
  void updateSizes();
  void saveScreenshot(const std::filesystem::path& file);
  void saveF12Screenshot();  // into options_.f12Folder, a name of its own

 public:
  // The display backend's half: what the options page asks of the window.
  std::vector<DisplayMode> displayModes();
  DisplayMode desktopMode();
  Result<void> applyDisplay(const DisplaySettings& s);

 private:
  void setSwap(bool vsync, int frameCap);

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<AudioDevice> audio_;
  SdlInputMapper mapper_;
  // Drawable size in pixels, which on a high-DPI display exceeds the window size; written by
  // updateSizes, read for drawing and screenshots.
  int pixelW_ = 0, pixelH_ = 0;
  bool screenshotTaken_ = false;
  // Set by the key event in readInput and consumed in present, so the picture shows a finished
  // frame.
  bool f12Requested_ = false;
  long frameInterval_ = 0;  // microseconds between presents we pace ourselves (0: none; never in benchmarks)
  int frames_ = 0;
  std::chrono::steady_clock::time_point firstFrame_, lastPresent_;
};

// The window as the display backend; it lives as long as the window system does.
class SdlDisplay final : public DisplayBackend {
 public:
  explicit SdlDisplay(WindowSystem* w) : w_(w) {}
  std::vector<DisplayMode> modes() override { return w_->displayModes(); }
  DisplayMode desktop() override { return w_->desktopMode(); }
  Result<void> apply(const DisplaySettings& s) override { return w_->applyDisplay(s); }

 private:
  // Not owned: WindowSystem's destructor takes the backend out of Display before this pointer
  // would dangle.
  WindowSystem* w_;
};

// SDL falls back to its offscreen driver when no display answers, and the game would run
// unseen: only an explicit SDL_VIDEODRIVER may pick a driver that shows nothing.
const char* requestedDriver() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && *driver ? driver : nullptr;
}

// Looks only at whether the variables are set, not whether a server answers; that shows in open,
// when SDL starts video. *why is written only when the answer is false.
bool displayAvailable(std::string* why) {
  if (requestedDriver()) return true;
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if ((x && *x) || (wl && *wl)) return true;
  *why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
  return false;
}

// The display the environment names, for messages: "DISPLAY=:1", "WAYLAND_DISPLAY=wayland-0".
std::string namedDisplays() {
  std::string out;
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(var); v && *v)
      out += std::string(out.empty() ? "" : ", ") + var + "=" + v;
  return out;
}

// SDL's drivers for the displays the environment names, X11 first as SDL 2 orders them.
std::string displayDrivers() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  // SDL tries a comma-separated list from left to right; with both variables set this gives
  // "x11,wayland".
  std::string list = x && *x ? "x11" : "";
  if (wl && *wl) list += list.empty() ? "wayland" : ",wayland";
  return list;
}

bool showsNothing(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

}  // namespace

Result<std::unique_ptr<EngineSystem>> createWindowSystem(const WindowOptions& options) {
  return WindowSystem::open(options);
}

// ---- opening -----------------------------------------------------------------

Result<std::unique_ptr<EngineSystem>> WindowSystem::open(const WindowOptions& o) {
  auto fail = [&o](const std::string& why) {
    return Error{"cannot open the game window: " + why +
                 ". Run with --headless, or under a virtual display: xvfb-run -a " + o.title};
  };
  std::string why;
  if (!displayAvailable(&why)) return fail(why);
  if (o.width <= 0 || o.height <= 0)
    return fail("bad window size " + std::to_string(o.width) + " x " + std::to_string(o.height));
  // Mesa waits for a (virtual) vertical blank on every swap unless told not to, even with swap interval 0.
  if (o.benchmark) setenv("vblank_mode", "0", 0);
  if (!requestedDriver()) {
    // Only the drivers of the displays named; with none reachable SDL_Init fails instead of
    // falling back to an invisible driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, displayDrivers().c_str());
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (requestedDriver()) return fail(SDL_GetError());
    return fail("cannot reach the display (" + namedDisplays() + "; SDL: " + SDL_GetError() + ")");
  }
  // A second guard: even when SDL starts, an invisible driver is accepted only if SDL_VIDEODRIVER
  // asked for it.
  if (!requestedDriver() && showsNothing(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail("cannot reach the display (" + namedDisplays() + "; SDL offered only its invisible \"" +
                SDL_GetCurrentVideoDriver() + "\" driver)");
  }
  // From here on w owns what gets made, so an early return runs the destructor, which also quits
  // the subsystems. fail has copied SDL's error text before that happens.
  std::unique_ptr<WindowSystem> w(new WindowSystem());
  w->options_ = o;
  // These must be set before the window is created: SDL chooses its pixel format from them, and
  // the context its version and profile.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                o.height, flags);
  if (!w->window_) return fail(SDL_GetError());
  // Creating the context also makes it current, which gl::load and the renderer depend on; the
  // function pointers must be loaded before the renderer is created.
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) return fail(std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
  const char* missing = nullptr;
  if (!gl::load(&SDL_GL_GetProcAddress, &missing)) return fail(std::string("OpenGL lacks ") + missing);
  auto renderer = GlRenderer::create();
  if (!renderer) return fail(renderer.error());
  w->renderer_ = std::move(renderer).value();

  w->setSwap(true, 0);
  Debug::Log(std::string("window: ") + SDL_GetCurrentVideoDriver() + ", " +
             reinterpret_cast<const char*>(gl::glGetString(GL_RENDERER)));

  // A picture is decoded when it is first drawn and lets its pixels go once uploaded, as headless runs
  // read only its checked header: a scene's pictures never sit decoded all at once.
  installResourceHooks(false);
  w->mapper_.setMouseAsTouch(!Settings::Has("input.mouseAsTouch") || Settings::GetBool("input.mouseAsTouch"));
  // Sound is opened apart from video: a missing device never stops the game.
  w->audio_ = AudioDevice::open();
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
    Debug::Log(std::string("window: no gamepad support: ") + SDL_GetError());
  for (int i = 0; i < SDL_NumSensors(); ++i)
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL && SDL_SensorOpen(i)) break;
  // Fills pixelW_ and pixelH_ before the first render and gives Screen the real drawable size,
  // which may differ from the size asked for.
  w->updateSizes();
  DisplaySettings started;
  started.mode = o.fullscreen ? WindowMode::Borderless : WindowMode::Windowed;
  started.width = o.width;
  started.height = o.height;
  Display::setBackend(std::make_shared<SdlDisplay>(w.get()), started);
  return std::unique_ptr<EngineSystem>(std::move(w));
}

WindowSystem::~WindowSystem() {
  // Display lets go of its backend first, because SdlDisplay points at this object; the current
  // settings are passed along unchanged.
  Display::setBackend(nullptr, Display::current());
  if (options_.benchmark && frames_ > 0) {
    double s = std::chrono::duration<double>(lastPresent_ - firstFrame_).count();
    // N presents span N - 1 intervals: 301 frames over 5 seconds print 60.0 fps. A single frame
    // spans 0 seconds and prints 0.0 instead of dividing by zero.
    std::printf("frames %d, seconds %.3f, fps %.1f\n", frames_, s, s > 0 ? (frames_ - 1) / s : 0.0);
    std::fflush(stdout);
  }
  audio_.reset();
  // The renderer goes while the context still exists, since GL objects are deleted through it; the
  // window goes after its context.
  if (context_) {
    renderer_.reset();
    SDL_GL_DeleteContext(context_);
  }
  if (window_) SDL_DestroyWindow(window_);
  installResourceHooks(false);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

void WindowSystem::updateSizes() {
  int ww = 0, wh = 0;
  // Window units and pixels can differ, so the mapper gets both sizes: a 1280 x 720 window at
  // double density has 2560 x 1440 pixels.
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &pixelW_, &pixelH_);
  mapper_.setSizes(ww, wh, pixelW_, pixelH_);
  if (pixelW_ > 0 && pixelH_ > 0 && (pixelW_ != Screen::width() || pixelH_ != Screen::height()))
    Screen::setSize(pixelW_, pixelH_);
}

// ---- frame hooks -------------------------------------------------------------

void WindowSystem::readInput() {
  InputSystem& in = InputSystem::current();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      // Closing only tells the owner through onClose, which may be unset; the window itself stays
      // until this object is destroyed.
      case SDL_QUIT:
        if (options_.onClose) options_.onClose();
        break;
      case SDL_WINDOWEVENT:
        // SIZE_CHANGED covers resizes by the user and by SDL calls alike, so it also catches a
        // size that settles after applyDisplay has returned.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) updateSizes();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) mapper_.releaseAll(in);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        // A pad sends no controller events until it is opened, and its accelerometer stays silent
        // until enabled. SDL announces pads already plugged in at startup this way too.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
          if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL))
            SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE);
        break;
      case SDL_KEYDOWN:
        handleWindowKey(e);
        mapper_.handle(e, in);
        break;
      default:
        mapper_.handle(e, in);
    }
  }
}

void WindowSystem::handleWindowKey(const SDL_Event& e) {
  // Holding F11 sends repeats, which would flip the mode back and forth.
  if (e.key.repeat) return;
  SDL_Keycode k = e.key.keysym.sym;
  if (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) toggleFullscreen();
  if (k == SDLK_F12) f12Requested_ = true;
}

void WindowSystem::toggleFullscreen() {
  // Exclusive fullscreen counts as full too: F11 always leads back to a window.
  bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN;
  // Starts from the current settings, so vsync and the frame cap carry over. If no usable size is
  // stored, the window gets the one it was started with, which open checked to be positive.
  DisplaySettings s = Display::current();
  s.mode = full ? WindowMode::Windowed : WindowMode::Borderless;
  if (full && (s.width <= 0 || s.height <= 0)) s.width = options_.width, s.height = options_.height;
  if (auto r = Display::apply(s); !r) Debug::LogWarning("window: cannot change fullscreen: " + r.error());
}

void WindowSystem::setSwap(bool vsync, int frameCap) {
  if (options_.benchmark) {
    SDL_GL_SetSwapInterval(0);
    frameInterval_ = 0;
    return;
  }
  // Under Xvfb setting the swap interval reports an error while working; it is never fatal. A driver
  // that refuses vsync gets about 60 frames a second from us instead.
  const bool swapFailed = SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0 && vsync;
  // A cap wins over the fallback for refused vsync: 144 gives 1000000 / 144 = 6944 microseconds
  // either way. With vsync working both apply, and the slower sets the pace.
  if (frameCap > 0)
    frameInterval_ = 1000000L / frameCap;
  else
    frameInterval_ = swapFailed ? 16667 : 0;
}

std::vector<DisplayMode> WindowSystem::displayModes() {
  std::vector<DisplayMode> out;
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  // On an error the count is negative, so the loop is skipped and the desktop mode becomes the
  // only entry.
  for (int i = 0, n = SDL_GetNumDisplayModes(display); i < n; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
    DisplayMode d{m.w, m.h};
    // SDL lists a size again for each refresh rate: 1920 x 1080 at 60 and at 144 Hz becomes one
    // entry here.
    if (std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
  }
  std::sort(out.begin(), out.end(), [](const DisplayMode& a, const DisplayMode& b) {
    return a.width != b.width ? a.width > b.width : a.height > b.height;
  });
  if (out.empty()) out.push_back(desktopMode());
  return out;
}

DisplayMode WindowSystem::desktopMode() {
  SDL_DisplayMode m;
  // This is the desktop's own mode even while exclusive fullscreen has switched to another; if SDL
  // cannot tell, the starting window size is the answer.
  if (SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &m) != 0)
    return {options_.width, options_.height};
  return {m.w, m.h};
}

// A step that reports failure returns at once, with swap interval and stored sizes not yet
// touched; steps already done are not undone.
Result<void> WindowSystem::applyDisplay(const DisplaySettings& s) {
  auto sdlError = [](const char* what) { return Error{std::string(what) + ": " + SDL_GetError()}; };
  switch (s.mode) {
    case WindowMode::Windowed:
      if (SDL_SetWindowFullscreen(window_, 0) != 0) return sdlError("cannot leave fullscreen");
      SDL_SetWindowBordered(window_, SDL_TRUE);
      SDL_SetWindowSize(window_, s.width, s.height);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      break;
    case WindowMode::Fullscreen: {
      // Refresh rate and pixel format stay 0, which leaves them to the desktop's. SDL picks the
      // closest mode at least as large as asked, so 1900 x 1000 may become 1920 x 1080; a request
      // larger than every mode gives null.
      SDL_DisplayMode want{}, got{};
      want.w = s.width;
      want.h = s.height;
      if (!SDL_GetClosestDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &want, &got))
        return sdlError("no display mode near the one asked for");
      // The mode must be set first: SDL switches to it when exclusive fullscreen begins.
      if (SDL_SetWindowDisplayMode(window_, &got) != 0) return sdlError("cannot set the display mode");
      if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0)
        return sdlError("cannot go fullscreen");
      break;
    }
    case WindowMode::Borderless:
      if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        return sdlError("cannot go fullscreen");
      break;
  }
  setSwap(s.vsync, s.frameCap);
  // Read at once rather than left to the size event, so the next frame can already use the new
  // size.
  updateSizes();
  return {};
}

void WindowSystem::render() { renderer_->renderScene(pixelW_, pixelH_); }

void WindowSystem::present() {
  // The GUI goes over the scene that render drew. Both kinds of screenshot are taken before the
  // swap, after which the back buffer's content is undefined.
  renderer_->renderGui(pixelW_, pixelH_, GuiSystem::current()->drawList());
  // The 1e-4 absorbs rounding in the clock: a screenshot due at 2.0 is taken at 1.99995. The flag
  // is set before saving, so a failed write is not retried every frame.
  if (!options_.screenshotPath.empty() && !screenshotTaken_ &&
      Time::unscaledTime() + 1e-4f >= options_.screenshotAt) {
    screenshotTaken_ = true;
    saveScreenshot(options_.screenshotPath);
  }
  if (f12Requested_) {
    f12Requested_ = false;
    saveF12Screenshot();
  }
  SDL_GL_SwapWindow(window_);
  auto now = std::chrono::steady_clock::now();
  if (frameInterval_ > 0) {
    // A frame cap, or no working vsync: hold frames to the interval.
    auto next = lastPresent_ + std::chrono::microseconds(frameInterval_);
    // The first present has no earlier one to measure from. The wait is cut to whole milliseconds:
    // at a cap of 144 with 2000 of 6944 microseconds used, 4944 remain and SDL_Delay gets 4.
    if (frames_ > 0 && now < next) {
      SDL_Delay(
          static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()));
      now = std::chrono::steady_clock::now();
    }
  }
  if (frames_++ == 0) firstFrame_ = now;
  lastPresent_ = now;
}

void WindowSystem::endFrame() {
  if (audio_) audio_->update();
}

// ---- screenshots -------------------------------------------------------------

void WindowSystem::saveF12Screenshot() {
  if (options_.f12Folder.empty()) {
    Debug::LogWarning("screenshot: no folder to write F12 screenshots into");
    return;
  }
  // Errors land in ec instead of throwing; the attempt to write the file still follows.
  std::error_code ec;
  std::filesystem::create_directories(options_.f12Folder, ec);
  const long long stamp =
      static_cast<long long>(std::chrono::system_clock::now().time_since_epoch() / std::chrono::seconds(1));
  // Two presses in one second get names of their own.
  for (int n = 0; n < 100; ++n) {
    // Appended piece by piece: GCC 12 misreads `"-" + std::to_string(n)` as an overlapping copy (-Wrestrict).
    std::string name = options_.screenshotPrefix + "-" + std::to_string(stamp);
    // The first picture of a second has no number: prefix "game" at stamp 1000 gives
    // game-1000.png, then game-1000-1.png, up to -99.
    if (n > 0) name.append("-").append(std::to_string(n));
    name += ".png";
    const std::filesystem::path file = options_.f12Folder / name;
    if (std::filesystem::exists(file, ec)) continue;
    saveScreenshot(file);
    return;
  }
  Debug::LogWarning("screenshot: too many screenshots this second");
}

void WindowSystem::saveScreenshot(const std::filesystem::path& file) {
  std::vector<uint8_t> px = renderer_->readPixels(pixelW_, pixelH_);
  std::string error;
  if (writePng(file, pixelW_, pixelH_, px, &error))
    Debug::Log("screenshot written to " + file.string());
  else
    Debug::LogWarning("screenshot: " + error);
}

}  // namespace engine
