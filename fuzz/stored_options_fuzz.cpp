// Fuzz target: the options and key bindings a start reads from the preference
// store. The input is lines of a stored key's number (its first byte, among the
// options' keys and a few no action has), a kind ('i' an int, anything else a
// string) and the value. Whatever is stored, what comes into force must be in
// range: volumes, a display the display can show, bindings of keys their slots
// take.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/debug.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/player_prefs.h"
#include "game/options/game_options.h"
#include "game/options/key_bindings.h"
#include "game/register_game_types.h"
#include "game/start_game_run.h"
#include "storage/prefs_store.h"

namespace {

const char* const kKeys[] = {
    "options.musicVolume",  "options.effectsVolume", "options.touchButtons", "options.windowMode",
    "options.resolution",   "options.vsync",         "options.frameCap",     "options.keys.throttle",
    "options.keys.brake",   "options.keys.leanBack", "options.keys.pause",   "options.keys.menuUp",
    "options.keys.confirm", "options.keys.back",     "options.keys.",        "options.keys.unknown",
};

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "stored options: %s\n", what);
  std::abort();
}

struct Harness {
  std::unique_ptr<engine::Engine> engine;
  Harness() {
    engine::Debug::SetEcho(false);
    engine::EngineOptions o;
    o.headless = true;
    o.registerTypes = registerGameTypes;
    engine = std::make_unique<engine::Engine>(o);
    startGameRun();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness h;
  (void)h;
  auto store = engine::PrefsStore::inMemory();
  engine::PlayerPrefs::UseStore(store.get());
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  while (rest.size() >= 2) {
    const size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    if (line.size() < 2) continue;
    const char* key = kKeys[static_cast<unsigned char>(line[0]) % (sizeof kKeys / sizeof kKeys[0])];
    const std::string value(line.substr(2));
    if (line[1] == 'i')
      store->setInt(key, static_cast<int>(std::strtoll(value.c_str(), nullptr, 10)));
    else
      store->setString(key, value);
  }
  options::load();
  const options::Values& v = options::values();
  check(v.musicVolume >= 0 && v.musicVolume <= 100 && v.effectsVolume >= 0 && v.effectsVolume <= 100,
        "a volume out of range");
  const engine::DisplaySettings d = engine::Display::current();
  const engine::DisplayMode desktop = engine::Display::desktop();
  check(d.width >= 16 && d.height >= 16 && d.width <= std::max(desktop.width, 1280) &&
            d.height <= std::max(desktop.height, 720),
        "a display the display cannot show");
  check(d.frameCap == 0 || (d.frameCap >= 10 && d.frameCap <= 1000), "a frame cap out of range");
  for (int i = 0; i < keyBindings::kActionCount; ++i) {
    const keyBindings::Binding& b = keyBindings::binding(static_cast<keyBindings::Action>(i));
    for (int s = 0; s < keyBindings::kSlots; ++s)
      check(b[s].empty() || keyBindings::slotKey(b[s], s) == b[s],
            "a binding of a key its slot does not take");
  }
  engine::PlayerPrefs::UseStore(nullptr);
  engine::Debug::ClearLog();
  return 0;
}
