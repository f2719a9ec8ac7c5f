#include "engine/debug.h"

#include <cstdio>

namespace engine {
namespace {
std::vector<LogLine> g_lines;
bool g_echo = true;
// Some pieces log every frame; a long session keeps the newest lines only.
constexpr size_t kKeptLines = 100000;
size_t g_dropped = 0;

void write(std::string_view text, bool warning, const char* prefix) {
  if (g_lines.size() >= kKeptLines) {
    size_t drop = kKeptLines / 10;
    g_lines.erase(g_lines.begin(), g_lines.begin() + static_cast<long>(drop));
    g_dropped += drop;
  }
  g_lines.push_back({std::string(text), warning});
  if (g_echo) std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}
}  // namespace

void Debug::Log(std::string_view text) { write(text, false, ""); }
void Debug::LogWarning(std::string_view text) { write(text, true, "warning: "); }
void Debug::LogError(std::string_view text) { write(text, true, "error: "); }
const std::vector<LogLine>& Debug::Lines() { return g_lines; }
void Debug::ClearLog() {
  g_lines.clear();
  g_dropped = 0;
}
size_t Debug::DroppedLines() { return g_dropped; }
void Debug::SetEcho(bool on) { g_echo = on; }
bool Debug::Contains(std::string_view needle) {
  for (const auto& l : g_lines)
    if (l.text.find(needle) != std::string::npos) return true;
  return false;
}
int Debug::Count(std::string_view text) {
  int n = 0;
  for (const auto& l : g_lines) n += l.text == text;
  return n;
}

}  // namespace engine
