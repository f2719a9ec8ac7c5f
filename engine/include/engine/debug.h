#pragma once
// The engine log: plain-text lines to standard error, warnings marked.
// Every line of a run is also kept in memory so tests and the dump can read it.
// On the terminal a run of identical lines prints once, then, when the run ends,
// once more with "(×N)", N counting the whole run; the kept log keeps them all.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One line of the log.
struct LogLine {
  std::string text;      ///< the message as written
  bool warning = false;  ///< true for warnings (printed with a "warning: " prefix)
};

/// Logging front end used by engine and game code.
namespace Debug {
/// Writes a plain log line.
void Log(std::string_view text);
/// Writes a warning line.
void LogWarning(std::string_view text);
/// Writes an error line (a warning that marks a fault in data or setup).
void LogError(std::string_view text);
/// Every line written since the last ClearLog(), in order.
const std::vector<LogLine>& Lines();
/// Forgets the kept lines, and which plain lines the terminal has shown (tests call this between cases).
void ClearLog();
/// How many of the oldest lines were let go to bound memory (100,000 lines are kept).
size_t DroppedLines();
/// Turns printing to standard error on or off (lines are kept either way). A plain line prints the first
/// time its text comes, warnings and errors each time (a run of one folds into a count).
void SetEcho(bool on);
/// Prints the count of a run of repeated warnings or errors folded so far (also done at exit).
void FlushEcho();
/// True when some kept line contains `needle`.
bool Contains(std::string_view needle);
/// Number of kept lines that equal `text` exactly.
int Count(std::string_view text);
/// The most text Escape returns before its cut note (bytes).
inline constexpr size_t kEscapeMaxBytes = size_t{64} << 10;
/// `text` made safe to log as one line: control characters (C0, DEL, C1), backslashes and bytes that
/// are not UTF-8 become escapes (\n, \t, \x1b, \u009b, \\); past `maxBytes` of output it is cut
/// (never inside an escape or a character) and ends with "... [cut, N bytes in all]".
std::string Escape(std::string_view text, size_t maxBytes = kEscapeMaxBytes);
}  // namespace Debug

}  // namespace engine
