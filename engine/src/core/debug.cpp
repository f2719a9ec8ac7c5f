#include "engine/debug.h"

#include <cstdio>

namespace engine {
namespace {
std::vector<LogLine> g_lines;
bool g_echo = true;

void write(std::string_view text, bool warning, const char* prefix) {
  g_lines.push_back({std::string(text), warning});
  if (g_echo) std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}
}  // namespace

void Debug::Log(std::string_view text) { write(text, false, ""); }
void Debug::LogWarning(std::string_view text) { write(text, true, "warning: "); }
void Debug::LogError(std::string_view text) { write(text, true, "error: "); }
const std::vector<LogLine>& Debug::Lines() { return g_lines; }
void Debug::ClearLog() { g_lines.clear(); }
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
