#pragma once
// Strict reading of the engine's JSON files (scenes, prefabs, settings).
//
// nlohmann's parser is lenient where authored files must not be: it keeps the
// last of two equal keys, and it throws on numbers it cannot hold (`1e999`)
// with an exception type the loaders never expected. Its serialiser and copies
// also recurse once per nesting level, so a hostile file of deep brackets
// could exhaust the stack. Every loader parses through here: the nesting depth
// is counted on the raw text before the library sees it, every exception of
// the library becomes an error with line and column, and a repeated key is an
// error.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

/// Deepest nesting of arrays and objects any engine JSON file may have (levels).
inline constexpr size_t kMaxJsonDepth = 128;

/// Why a text is not acceptable JSON, and where.
struct JsonTextError {
  size_t line = 1;     ///< 1-based line of the fault
  size_t column = 1;   ///< 1-based column (bytes) of the fault
  std::string reason;  ///< what is wrong, without position (line 0: the library gave none)
  /// ":LINE:COLUMN" to follow a file name, or empty when the position is unknown.
  std::string where() const;
};

/// Parses `text` as JSON: at most `maxDepth` nested levels, no key twice in one object, numbers that fit a
/// double. Never throws.
bool parseJsonText(std::string_view text, nlohmann::json& out, JsonTextError& error,
                   size_t maxDepth = kMaxJsonDepth);

}  // namespace engine
