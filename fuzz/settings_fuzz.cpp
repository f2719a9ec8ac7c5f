// Fuzz target: a settings file, then --setting overrides. The input is the
// file's text, optionally followed by a NUL byte and KEY=VALUE lines. Whatever
// loads must respect the range table: a shipped key outside its row is a bug.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/debug.h"
#include "engine/settings.h"
#include "storage/setting_ranges.h"

namespace {

void checkRanges() {
  using engine::SettingType;
  for (const engine::SettingRange& r : engine::settingRanges()) {
    if (!engine::Settings::Has(r.key)) continue;
    double v = 0;
    switch (r.type) {
      case SettingType::Bool:
        (void)engine::Settings::GetBool(r.key);
        continue;
      case SettingType::Int:
        v = engine::Settings::GetInt(r.key);
        break;
      case SettingType::Float:
        v = engine::Settings::GetFloat(r.key);
        break;
      case SettingType::String:
        v = static_cast<double>(engine::Settings::GetString(r.key).size());
        break;
    }
    if (!(v >= r.min && v <= r.max)) {
      std::fprintf(stderr, "setting %.*s = %g is outside %g..%g\n", static_cast<int>(r.key.size()),
                   r.key.data(), v, r.min, r.max);
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Debug::SetEcho(false), true);
  (void)quiet;
  std::string_view all(reinterpret_cast<const char*>(data), size);
  size_t nul = all.find('\0');
  std::string_view file = all.substr(0, nul);
  if (!engine::Settings::LoadFromString(file, "fuzz.json")) return 0;
  checkRanges();
  if (nul != std::string_view::npos) {
    std::string_view rest = all.substr(nul + 1);
    while (!rest.empty()) {
      size_t nl = rest.find('\n');
      (void)engine::Settings::Override(rest.substr(0, nl));
      rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    }
    checkRanges();
  }
  for (const std::string& key : engine::Settings::Keys()) (void)engine::Settings::Has(key);
  engine::Debug::ClearLog();
  return 0;
}
