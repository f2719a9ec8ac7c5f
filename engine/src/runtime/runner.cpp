// The command line and the run loop, windowed or headless.
//
// Sections: options · the loop · the dump

#include "engine/runner.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/audio_source.h"
#include "engine/debug.h"
#include "engine/display.h"
#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/screen_image.h"
#include "engine/screen_text.h"
#include "engine/settings.h"
#include "engine/text_mesh.h"
#include "engine/window.h"
#include "input/input_recorder.h"
#include "input/input_script.h"
#include "runtime/engine_state.h"
#include "storage/prefs_store.h"
#include "storage/user_dirs.h"

namespace engine {

// ---------------------------------------------------------------------------
// Options
// ---------------------------------------------------------------------------

std::string usage(const Product& product) {
  std::string text = R"(usage: PRODUCT [options]
  --headless              run without a window, GL or sound device, at a fixed frame time
  --scene NAME            start in scene NAME (default: the first scene of the list)
  --input SCRIPT          play scripted or recorded input (see docs/input-script.md)
  --record FILE           write this run's input and frame times to FILE
  --seconds N             stop after N seconds of unscaled run time
  --until scene:NAME      stop at the end of the frame in which scene NAME has loaded
  --dump FILE|-           write a JSON snapshot of the game when the run stops
  --width W, --height H   screen size in pixels (default 1280 x 720)
  --seed N                seed of the shared random source (default 1)
  --data-dir DIR          where saved preferences live (default $XDG_DATA_HOME/PRODUCT)
  --frame-time S          headless frame time in seconds (default 1/60)
  --setting KEY=VALUE     override a setting of assets/settings.json (repeatable)
  --fullscreen            start fullscreen (F11 or Alt+Enter toggles)
  --benchmark             draw as fast as possible; print the frame rate at exit
  --screenshot FILE       write a PNG of the screen (F12 writes one any time)
  --screenshot-at S       ...after S seconds of run time (default: the first frame)
  --help                  this text
  --version               the version
)";
  // Each occurrence of PRODUCT becomes the product's name, the one in the --data-dir line
  // included. The 7 is the length of the placeholder.
  for (size_t at; (at = text.find("PRODUCT")) != std::string::npos;) text.replace(at, 7, product.name);
  return text;
}

// Walks the arguments once and stops at the first bad one, returning its message instead of
// half-filled options. A repeated option overwrites its earlier value, but each --setting is
// appended. File and scene names are only stored; run() finds out whether they can be used.
Result<RunOptions> parseCommandLine(const std::vector<std::string>& args) {
  RunOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value and steps i past it, so the loop does not read it as an
    // option. Its look does not matter: "--scene --headless" asks for a scene named "--headless".
    // `a` stays bound to the option itself, so messages built after the step still name it.
    auto value = [&](std::string& out) -> Result<void> {
      if (i + 1 >= args.size()) return Error{a + " needs a value"};
      out = args[++i];
      return {};
    };
    auto number = [&](double& out, bool positive) -> Result<void> {
      std::string v;
      if (auto r = value(v); !r) return r;
      char* end = nullptr;
      out = std::strtod(v.c_str(), &end);
      // *end is non-zero when text is left over, as in "5s". The finite test is needed because
      // strtod accepts "inf" and "nan". Zero passes only where `positive` is false:
      // "--screenshot-at 0" is fine, "--seconds 0" is an error.
      if (v.empty() || *end || !std::isfinite(out) || (positive ? out <= 0 : out < 0))
        return Error{a + ": bad value \"" + v + "\" (expected a " + (positive ? "positive" : "non-negative") +
                     " number)"};
      return {};
    };
    auto integer = [&](int64_t& out, int64_t lo, int64_t hi) -> Result<void> {
      std::string v;
      if (auto r = value(v); !r) return r;
      char* end = nullptr;
      // strtoll reports overflow through errno and leaves it alone on success, so a value from an
      // earlier call has to be cleared first.
      errno = 0;
      long long n = std::strtoll(v.c_str(), &end, 10);
      if (v.empty() || *end || errno || n < lo || n > hi)
        return Error{a + ": bad value \"" + v + "\" (expected a whole number " + std::to_string(lo) + " to " +
                     std::to_string(hi) + ")"};
      out = n;
      return {};
    };
    Result<void> r;
    double d = 0;
    int64_t n = 0;
    std::string s;
    if (a == "--headless")
      o.headless = true;
    else if (a == "--fullscreen")
      o.fullscreen = true;
    else if (a == "--benchmark")
      o.benchmark = true;
    else if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--scene")
      r = value(o.scene);
    else if (a == "--input")
      r = value(o.inputScript);
    else if (a == "--record")
      r = value(o.recordFile);
    else if (a == "--dump")
      r = value(o.dumpFile);
    else if (a == "--data-dir")
      r = value(o.dataDir);
    else if (a == "--screenshot")
      r = value(o.screenshot);
    else if (a == "--seconds") {
      r = number(d, true);
      o.seconds = d;
    } else if (a == "--frame-time") {
      r = number(d, true);
      o.frameTime = d;
    } else if (a == "--screenshot-at") {
      r = number(d, false);
      o.screenshotAt = d;
    } else if (a == "--width") {
      // The range check comes before the cast, so the narrowing to int cannot lose anything:
      // "--width 8" ends in an error, "--width 800" gives 800.
      r = integer(n, 16, 16384);
      o.width = static_cast<int>(n);
    } else if (a == "--height") {
      r = integer(n, 16, 16384);
      o.height = static_cast<int>(n);
    } else if (a == "--seed") {
      // Parsed as a signed 64-bit number, so the largest seed is INT64_MAX; as negatives are
      // refused, the cast to unsigned keeps the value.
      r = integer(n, 0, INT64_MAX);
      o.seed = static_cast<uint64_t>(n);
    } else if (a == "--setting") {
      r = value(s);
      if (r && s.find('=') == std::string::npos)
        r = Error{"--setting: expected KEY=VALUE, got \"" + s + "\""};
      o.settings.push_back(s);
    } else if (a == "--until") {
      r = value(s);
      // rfind with position 0 can match only at the start, which makes it a prefix test.
      // "scene:Menu" passes and the 6 characters of "scene:" are cut off to leave "Menu"; a bare
      // "scene:" is caught by the empty check below.
      if (r && s.rfind("scene:", 0) != 0) r = Error{"--until: expected scene:NAME, got \"" + s + "\""};
      if (r) o.untilScene = s.substr(6);
      if (r && o.untilScene.empty()) r = Error{"--until: the scene name is empty"};
    } else {
      r = Error{"unknown option \"" + a + "\""};
    }
    // The branches above may store a zero or a malformed text before they fail; that does no harm
    // because the whole of `o` is dropped here.
    if (!r) return Error{r.error()};
  }
  return o;
}

// ---------------------------------------------------------------------------
// The loop
// ---------------------------------------------------------------------------

namespace {

// A file that cannot be opened leaves the stream in a failed state, so the single test after the
// write covers that case too. run() turns false into exit status 1.
bool writeDump(const std::string& file) {
  std::string text = dumpState();
  if (file == "-") {
    std::cout << text << "\n";
    return true;
  }
  std::ofstream out(file);
  out << text << "\n";
  if (!out) {
    std::fprintf(stderr, "error: cannot write the dump to %s\n", file.c_str());
    return false;
  }
  return true;
}

}  // namespace

int run(const RunOptions& o, std::function<void(TypeRegistry&)> registerGameTypes) {
  // Exit status 2 is bad input of any kind (command line, settings, scene or script content); 1 is a run
  // that cannot go on for other reasons (no window, a missing scene, an unwritable file).
  if (auto r = Settings::Load(Resources::assetDir() / "settings.json"); !r) {
    std::fprintf(stderr, "error: %s\n", r.error().c_str());
    return 2;
  }
  // Applied after the file has loaded and before the screen size is read below, so an override of
  // screen.width counts for this run.
  for (const auto& kv : o.settings)
    if (auto r = Settings::Override(kv); !r) {
      std::fprintf(stderr, "error: %s\n%s", r.error().c_str(), usage(o.product).c_str());
      return 2;
    }

  EngineOptions eo;
  eo.product = o.product;
  // The option comes first, then the setting, then the built-in size: "--width 800" gives 800
  // whatever the settings hold. Width and height are settled separately, so one can come from the
  // command line and the other from the settings.
  eo.width = o.width.value_or(Settings::Has("screen.width") ? Settings::GetInt("screen.width") : 1280);
  eo.height = o.height.value_or(Settings::Has("screen.height") ? Settings::GetInt("screen.height") : 720);
  eo.seed = o.seed;
  eo.headless = o.headless;
  eo.dataDir = o.dataDir;
  eo.persistentPrefs = true;
  eo.registerTypes = std::move(registerGameTypes);
  Engine engine(eo);
  Display::setChosenOnCommandLine(o.width.has_value() || o.height.has_value() || o.fullscreen);

  // The benchmark and screenshot options travel only through WindowOptions, so a headless run
  // ignores them.
  if (!o.headless) {
    WindowOptions wo;
    wo.width = eo.width;
    wo.height = eo.height;
    wo.fullscreen = o.fullscreen;
    wo.benchmark = o.benchmark;
    wo.screenshotPath = o.screenshot;
    wo.screenshotAt = static_cast<float>(o.screenshotAt);
    wo.title = o.product.name;
    // Closing the window does not leave the loop at once: the current frame finishes, the loop
    // condition sees the quit, and the recording and the dump are still written.
    wo.onClose = [] { Application::Quit(); };
    wo.screenshotPrefix = o.product.name;
    wo.f12Folder =
        screenshotDir(o.dataDir.empty() ? defaultDataDir(o.product.name) : std::filesystem::path(o.dataDir),
                      o.product.name);
    auto win = createWindowSystem(wo);
    if (!win) {
      // The window system's message already says how to run without a display.
      std::fprintf(stderr, "error: %s\n", win.error().c_str());
      return 1;
    }
    engine.addSystem(std::move(win).value());
  }

  // Script and recording file are opened before the first scene loads, so a bad script or an
  // unwritable path ends the run before any scene has started.
  std::optional<InputScript> script;
  if (!o.inputScript.empty()) {
    auto s = InputScript::loadFile(o.inputScript);
    if (!s) {
      std::fprintf(stderr, "error: %s\n", s.error().c_str());
      return 2;
    }
    script = std::move(s).value();
  }
  InputRecorder recorder;
  if (!o.recordFile.empty()) {
    if (auto r = recorder.open(o.recordFile, o.product.name); !r) {
      std::fprintf(stderr, "error: %s\n", r.error().c_str());
      return 1;
    }
  }

  Engine::State& st = engine.state();
  auto first = o.scene.empty() ? SceneManager::GetSceneByBuildIndex(0).name : o.scene;
  if (first.empty()) {
    std::fprintf(stderr, "error: the scene list is empty or missing\n");
    return 1;
  }
  if (auto r = SceneManager::LoadSceneImmediately(first); !r) {
    std::fprintf(stderr, "error: cannot start scene \"%s\": %s\n", first.c_str(), r.error().c_str());
    // A scene that is listed but does not load is bad content; one that is not there at all is not.
    return SceneManager::GetSceneByName(first).buildIndex >= 0 ? 2 : 1;
  }
  // The engine holds a plain pointer to a local that is destroyed before `engine` is, so it must
  // be cleared again after the loop.
  if (!o.recordFile.empty()) st.input.setObserver(&recorder);

  // Lets a script refer to an on-screen image by name. The search runs at each call, so the
  // rectangle is the current one; with no active image of that name the result is empty.
  ImageLocator locate = [](std::string_view name) -> std::optional<Rect> {
    if (ScreenImage* img = ScreenImage::FindActive(name)) return img->screenRect();
    return std::nullopt;
  };

  using Clock = std::chrono::steady_clock;
  // Read after the first scene has loaded, so loading time does not end up in the first frame's
  // delta.
  auto last = Clock::now();
  // The starting scene counts as well: "--scene Menu --until scene:Menu" runs no frame at all and
  // goes straight to the dump.
  bool untilHit = !o.untilScene.empty() && st.scenes.active.name == o.untilScene;
  while (!untilHit && !Application::isQuitting()) {
    // The frame time comes from one of three places. A script's recorded time wins; a script
    // without one for this frame uses --frame-time, even in a window; the wall clock is used only
    // in a window without a script. Playback therefore does not depend on the machine's speed.
    double dt = o.frameTime;
    if (script) {
      if (auto ft = script->nextFrameTime()) dt = *ft;
    } else if (!o.headless) {
      auto now = Clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;  // a stall (window drag, breakpoint) is capped by the engine's maximum delta time
    }
    double after = st.core.time.unscaledTime + dt;
    // Tested before the frame, so a frame that would begin at or after the limit is neither
    // recorded nor run. The 1e-9 absorbs rounding: sixty steps of 1/60 may add up to just under 1,
    // and "--seconds 1" must not run a sixty-first.
    if (o.seconds && st.core.time.unscaledTime + 1e-9 >= *o.seconds) break;
    // Has to come before the script is applied, so that the input it sends is recorded under this
    // frame and not the one before.
    if (!o.recordFile.empty()) recorder.beginFrame(dt, after);
    if (script) {
      // A playback owns the input: the script is one more device it keeps out.
      st.input.setMuted(st.playback.has_value());
      script->apply(after, st.input, locate);
      // The mute is meant for the script alone and must be off again before engine.frame() runs.
      st.input.setMuted(false);
    }
    // A copy, since the frame may switch scenes; a reference would show the new name and the
    // change could not be seen.
    std::string before = st.scenes.active.name;
    engine.frame(dt);
    if (!o.untilScene.empty() && st.scenes.active.name == o.untilScene && before != o.untilScene)
      untilHit = true;
  }
  if (!o.recordFile.empty()) {
    st.input.setObserver(nullptr);
    if (auto r = recorder.close(); !r) std::fprintf(stderr, "error: %s\n", r.error().c_str());
  }
  // A run ended by --seconds or --until has not gone through Application::Quit, so the objects are
  // told here. This comes before the dump, which then shows whatever their handlers changed.
  if (!Application::isQuitting()) st.core.world.broadcastApplicationQuit();
  // The snapshot reads the live engine state, so it is taken while `engine` still exists.
  if (!o.dumpFile.empty() && !writeDump(o.dumpFile)) return 1;
  return 0;
}

// Parsing comes first, so a bad option gives status 2 even next to --help. Help and version answer
// on stdout with status 0 before any engine is built, and --help wins if both are given.
int runMain(int argc, char** argv, const Product& product,
            std::function<void(TypeRegistry&)> registerGameTypes) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = parseCommandLine(args);
  if (!parsed) {
    std::fprintf(stderr, "error: %s\n%s", parsed.error().c_str(), usage(product).c_str());
    return 2;
  }
  if (parsed->help) {
    std::fputs(usage(product).c_str(), stdout);
    return 0;
  }
  if (parsed->version) {
    std::printf("%s %s\n", product.name.c_str(), product.version.c_str());
    return 0;
  }
  parsed->product = product;
  // A picture is decoded into a buffer of megabytes that lives until the driver has its copy. glibc raises
  // its mmap threshold past the first such buffer freed, so later ones came from the heap and stayed
  // resident after their free (about 5 MB of a level ride's peak); a fixed threshold hands each back.
  // Fixing it also fixes the trim threshold at its 128 KiB, which gave the heap's top back and took it
  // again dozens of times a frame: it is set to what the raised one would have been.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // glibc's own adjustment keeps the trim threshold at twice the mmap threshold: a freed 4 MiB
  // buffer, such as 1024 x 1024 pixels of 4 bytes, would have led to these 8 MiB.
  mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
  return run(parsed.value(), std::move(registerGameTypes));
}

// ---------------------------------------------------------------------------
// The dump
// ---------------------------------------------------------------------------

namespace {
nlohmann::json vec(Vector3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }
nlohmann::json rect(Rect r) { return nlohmann::json::array({r.x, r.y, r.width, r.height}); }

// Built from the object upwards, each parent put in front: Button under Panel under Canvas gives
// "Canvas/Panel/Button". Siblings may share a name, so a path need not be unique.
std::string pathOf(GameObject* go) {
  std::string p = go->name;
  for (Transform* t = go->transform()->parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
  return p;
}
const char* groupName(AudioGroup g) { return g == AudioGroup::Music ? "music" : "effects"; }

// Every enabled source: which clip it holds, whether it sounds, and at what pitch and gain.
nlohmann::json dumpSounds() {
  nlohmann::json list = nlohmann::json::array();
  for (AudioSource* s : AudioSource::all()) {
    GameObject* go = s->gameObject();
    int index = 0;  // which source of its object, for objects that carry several
    for (AudioSource* other : go->GetComponents<AudioSource>()) {
      if (other == s) break;
      ++index;
    }
    // "volume" is the source's own field, while "gain" is what the listener computes for it;
    // likewise "pitch" is the play rate derived from the field and not the raw field.
    list.push_back({{"object", pathOf(go)},
                    {"index", index},
                    {"clip", s->clip ? s->clip->name : ""},
                    {"playing", s->isPlaying()},
                    {"loop", s->loop},
                    {"pitch", AudioSource::playRate(s->pitch)},
                    {"volume", s->volume},
                    {"gain", AudioListener::effectiveVolume(*s)},
                    {"group", groupName(s->group)},
                    {"time", s->time()}});
  }
  return list;
}
}  // namespace

// Needs a current engine. nlohmann::json keeps object keys sorted, so the order of the assignments
// below does not affect the text, while arrays keep the order in which they are filled.
std::string dumpState() {
  using nlohmann::json;
  Engine::State& s = engineState();
  json d;
  d["scene"] = s.scenes.active.name;
  d["sceneIndex"] = s.scenes.active.buildIndex;
  d["time"] = s.core.time.time;
  d["unscaledTime"] = s.core.time.unscaledTime;
  d["timeScale"] = s.core.time.timeScale;
  d["frameCount"] = s.core.time.frameCount;
  d["volume"] = AudioListener::volume();
  d["groupVolume"] = {{"effects", AudioListener::groupVolume(AudioGroup::Effects)},
                      {"music", AudioListener::groupVolume(AudioGroup::Music)}};
  d["sounds"] = dumpSounds();
  json plays = json::array();
  for (const AudioSource::PlayRecord& p : AudioSource::playHistory())
    plays.push_back({{"time", p.time},
                     {"gameTime", p.gameTime},
                     {"object", p.object},
                     {"clip", p.clip},
                     {"pitch", p.pitch},
                     {"gain", p.gain},
                     {"loop", p.loop},
                     {"group", groupName(p.group)}});
  d["soundPlays"] = std::move(plays);
  // Present only when records were dropped; without the key, "soundPlays" is the full history.
  if (AudioSource::playsDropped()) d["soundPlaysDropped"] = AudioSource::playsDropped();
  {
    const DisplaySettings ds = Display::current();
    d["display"] = {{"mode", windowModeName(ds.mode)},
                    {"width", ds.width},
                    {"height", ds.height},
                    {"vsync", ds.vsync},
                    {"frameCap", ds.frameCap},
                    {"changes", Display::history().size()}};
  }
  json prefs = json::object();
  // The visitor stores an int preference as a JSON number and a string one as a JSON string. `key
  // = k` is there because a structured binding cannot be captured directly before C++20.
  for (auto& [k, v] : PlayerPrefs::All()) std::visit([&, key = k](auto& x) { prefs[key] = x; }, v);
  d["prefs"] = prefs;
  json objects = json::array();
  for (GameObject* go : s.core.world.objects()) {
    json o;
    o["name"] = go->name;
    o["path"] = pathOf(go);
    o["active"] = go->activeInHierarchy();
    o["position"] = vec(go->transform()->position());
    o["eulerAngles"] = vec(go->transform()->eulerAngles());
    // These keys exist only for objects that carry a ScreenImage, so a reader of the dump must
    // test for them.
    if (auto* img = go->GetComponent<ScreenImage>()) {
      o["screenRect"] = rect(img->screenRect());
      o["alpha"] = img->color.a;
      o["texture"] = img->texture ? img->texture->name : "";
    }
    // An object with both kinds of text reports the ScreenText.
    if (auto* t = go->GetComponent<ScreenText>())
      o["text"] = t->text;
    else if (auto* tm = go->GetComponent<TextMesh>())
      o["text"] = tm->text;
    objects.push_back(std::move(o));
  }
  d["objects"] = std::move(objects);
  json gui = json::array();
  for (const GuiDrawCommand& c : s.gui.drawList()) {
    // Indexed by the command's kind, so the order must match that enum, and a new kind needs its
    // name added here.
    static const char* kinds[] = {"label", "button", "texture"};
    gui.push_back(
        {{"kind", kinds[c.kind]}, {"rect", rect(c.rect)}, {"text", c.text}, {"texture", c.texture}});
  }
  d["gui"] = std::move(gui);
  json log = json::array();
  for (const LogLine& l : Debug::Lines()) log.push_back({{"text", l.text}, {"warning", l.warning}});
  d["log"] = std::move(log);
  if (Debug::DroppedLines()) d["logLinesDropped"] = Debug::DroppedLines();
  // Names, texts, saved preferences and log lines can hold any bytes (a feed, a script's image name, a
  // preference written by anything); each byte that is not valid UTF-8 is written as U+FFFD.
  return d.dump(1, ' ', false, json::error_handler_t::replace);
}

}  // namespace engine
