// Fuzz target: replay file text through the replay reader. Whatever it takes
// must write back to a file that reads again to the same ride (a saved replay
// always loads), and every value it took must lie in the documented ranges.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/debug.h"
#include "game/bests/replay_file.h"

namespace {

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "replay reader: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Debug::SetEcho(false), true);
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto r = ReplayFile::parse(text, "fuzz.replay");
  if (!r) {
    check(r.error().rfind("fuzz.replay:", 0) == 0, "an error that does not name the file and line");
    return 0;
  }
  check(r->screenWidth >= ReplayFile::kMinScreenSide && r->screenWidth <= ReplayFile::kMaxScreenSide &&
            r->screenHeight >= ReplayFile::kMinScreenSide && r->screenHeight <= ReplayFile::kMaxScreenSide,
        "screen size out of range");
  const auto& c = r->clocks;
  check(std::isfinite(c.time) && std::isfinite(c.unscaledTime) && std::isfinite(c.accumulator) &&
            c.accumulator <= ReplayFile::kFixedStep && c.fixedSteps >= 0 &&
            c.fixedSteps <= ReplayFile::kMaxFixedSteps && std::isfinite(r->finishSeconds),
        "clocks out of range");
  auto back = ReplayFile::parse(r->format(), "fuzz.replay");
  check(back.ok(), "a replay it read does not read back once written");
  check(back->level == r->level && back->bike == r->bike && back->input == r->input &&
            back->randomState == r->randomState && back->clocks.time == c.time &&
            back->clocks.accumulator == c.accumulator && back->clocks.fixedSteps == c.fixedSteps &&
            back->finishSeconds == r->finishSeconds && back->screenWidth == r->screenWidth,
        "a replay read back differs from the one written");
  engine::Debug::ClearLog();
  return 0;
}
