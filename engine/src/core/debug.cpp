// The engine log: the kept lines and the terminal echo.

#include "engine/debug.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_set>

namespace engine {
namespace {
std::vector<LogLine> g_lines;
bool g_echo = true;
// Some pieces log every frame; a long session keeps the newest lines only.
constexpr size_t kKeptLines = 100000;
size_t g_dropped = 0;

// The terminal echo. A plain line prints the first time its text is written (since the program
// started or the log was last cleared); its repeats, from a piece that logs every frame, stay in the
// kept log and --dump only, and at exit one line says how many were kept off the terminal. A warning
// or an error is news each time it comes back, so it prints again after any other line; a run of
// the same one folds, the first printed at once and the count when a different line comes, the
// echo is switched off, or the program exits. The kept log keeps every line.
struct Echo {
  std::string last;                   // the last warning or error printed, with its prefix
  int run = 0;                        // how many times in a row it was written (printed once)
  std::unordered_set<uint64_t> seen;  // plain lines printed, by hash of their text
  size_t keptOff = 0;                 // plain repeats not printed
  ~Echo() {
    flush();
    if (keptOff > 0)
      std::fprintf(stderr, "log: %zu repeated line%s kept off the terminal (all are in the log and --dump)\n",
                   keptOff, keptOff == 1 ? "" : "s");
  }
  void flush() {
    if (run > 1) std::fprintf(stderr, "%s (\u00d7%d)\n", last.c_str(), run);
    run = 0;
    last.clear();
  }
  void forget() {
    seen.clear();
    keptOff = 0;
  }
  void print(const char* prefix, std::string_view text) {
    const size_t n = std::strlen(prefix);
    if (n == 0) {
      if (seen.size() >= (size_t{1} << 16)) seen.clear();  // bounded: a line may then print again
      if (!seen.insert(std::hash<std::string_view>{}(text)).second) {
        ++keptOff;
        return;
      }
      flush();
      std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
      return;
    }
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
  g_echoLine.forget();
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
// Length of the UTF-8 sequence starting at s[i] and its code point, or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF are not).
static size_t utf8Sequence(std::string_view s, size_t i, uint32_t* cp) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = b(0);
  size_t n = 0;
  unsigned char lo = 0x80, hi = 0xbf;
  if (c >= 0xc2 && c <= 0xdf)
    n = 2;
  else if (c >= 0xe0 && c <= 0xef)
    n = 3, lo = c == 0xe0 ? 0xa0 : 0x80, hi = c == 0xed ? 0x9f : 0xbf;
  else if (c >= 0xf0 && c <= 0xf4)
    n = 4, lo = c == 0xf0 ? 0x90 : 0x80, hi = c == 0xf4 ? 0x8f : 0xbf;
  else
    return 0;
  if (s.size() - i < n || b(1) < lo || b(1) > hi) return 0;
  uint32_t v = c & (0xff >> (n + 1));
  for (size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xc0) != 0x80) return 0;
    v = (v << 6) | (b(k) & 0x3f);
  }
  *cp = v;
  return n;
}

std::string Debug::Escape(std::string_view text, size_t maxBytes) {
  std::string out;
  out.reserve(std::min(text.size(), maxBytes) + 16);
  char piece[8];
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t used = 1;
    std::string_view add;
    uint32_t cp = 0;
    if (c == '\\') {
      add = "\\\\";
    } else if (c == '\n') {
      add = "\\n";
    } else if (c == '\t') {
      add = "\\t";
    } else if (c == '\r') {
      add = "\\r";
    } else if (c < 0x20 || c == 0x7f) {
      std::snprintf(piece, sizeof piece, "\\x%02x", c);
      add = piece;
    } else if (c < 0x80) {
      add = text.substr(i, 1);
    } else if ((used = utf8Sequence(text, i, &cp)) == 0) {
      used = 1;
      std::snprintf(piece, sizeof piece, "\\x%02x", c);
      add = piece;
    } else if (cp < 0xa0) {
      std::snprintf(piece, sizeof piece, "\\u%04x", static_cast<unsigned>(cp));  // C1 controls
      add = piece;
    } else {
      add = text.substr(i, used);
    }
    if (out.size() + add.size() > maxBytes) {
      out += "... [cut, " + std::to_string(text.size()) + " bytes in all]";
      break;
    }
    out += add;
    i += used;
  }
  return out;
}

int Debug::Count(std::string_view text) {
  int n = 0;
  for (const auto& l : g_lines) n += l.text == text;
  return n;
}

}  // namespace engine
