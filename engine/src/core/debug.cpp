// The engine log: the kept lines and the terminal echo.

#include "engine/debug.h"

#include <cstdio>
#include <cstring>

namespace engine {
namespace {
std::vector<LogLine> g_lines;
bool g_echo = true;
// Some pieces log every frame; a long session keeps the newest lines only.
constexpr size_t kKeptLines = 100000;
size_t g_dropped = 0;

// The terminal echo folds a run of identical lines (a component may log the same line
// every frame): the first prints at once, the rest are counted, and the count prints
// when a different line comes, the echo is switched off, or the program exits. The
// kept log keeps every line.
struct Echo {
  std::string last;  // the last line printed, with its prefix
  int run = 0;       // how many times in a row it was written (printed once)
  ~Echo() { flush(); }
  void flush() {
    if (run > 1) std::fprintf(stderr, "%s (\u00d7%d)\n", last.c_str(), run);
    run = 0;
    last.clear();
  }
  void print(const char* prefix, std::string_view text) {
    const size_t n = std::strlen(prefix);
    if (run > 0 && last.size() == n + text.size() && last.compare(0, n, prefix) == 0 &&
        last.compare(n, std::string::npos, text) == 0) {
      ++run;
      return;
    }
    flush();
    last.assign(prefix).append(text);
    run = 1;
    std::fprintf(stderr, "%s\n", last.c_str());
  }
};
Echo g_echoLine;

void write(std::string_view text, bool warning, const char* prefix) {
  if (g_lines.size() >= kKeptLines) {
    size_t drop = kKeptLines / 10;
    g_lines.erase(g_lines.begin(), g_lines.begin() + static_cast<long>(drop));
    g_dropped += drop;
  }
  g_lines.push_back({std::string(text), warning});
  if (g_echo) g_echoLine.print(prefix, text);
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
void Debug::SetEcho(bool on) {
  if (!on) g_echoLine.flush();
  g_echo = on;
}
void Debug::FlushEcho() { g_echoLine.flush(); }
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
