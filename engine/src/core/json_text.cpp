#include "core/json_text.h"

#include <set>
#include <vector>

namespace engine {
namespace {

std::pair<size_t, size_t> lineColumnAt(std::string_view text, size_t offset) {
  size_t line = 1, lineStart = 0;
  offset = std::min(offset, text.size());
  for (size_t i = 0; i < offset; ++i)
    if (text[i] == '\n') ++line, lineStart = i + 1;
  return {line, offset - lineStart + 1};
}

// Offset of the bracket that opens level maxDepth + 1, or npos. Brackets inside strings do not count;
// the text need not be valid JSON (the parser judges that afterwards).
size_t tooDeepAt(std::string_view text, size_t maxDepth) {
  size_t depth = 0;
  bool inString = false, escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::string_view::npos;
}

// The library's message without its "[json.exception…] parse error at line L, column C: " lead-in.
std::string libraryReason(const char* what) {
  std::string_view s(what);
  if (size_t bracket = s.find("] "); s.starts_with("[json.exception") && bracket != std::string_view::npos)
    s.remove_prefix(bracket + 2);
  if (s.starts_with("parse error")) {
    size_t column = s.find("column ");
    size_t colon = s.find(": ", column == std::string_view::npos ? 0 : column);
    if (colon != std::string_view::npos) s.remove_prefix(colon + 2);
  }
  return std::string(s);
}

}  // namespace

std::string JsonTextError::where() const {
  std::string s;
  if (line == 0) return s;
  s.append(":").append(std::to_string(line)).append(":").append(std::to_string(column));
  return s;
}

bool parseJsonText(std::string_view text, nlohmann::json& out, JsonTextError& error, size_t maxDepth) {
  if (size_t at = tooDeepAt(text, maxDepth); at != std::string_view::npos) {
    auto [line, column] = lineColumnAt(text, at);
    error = {line, column, "nested deeper than " + std::to_string(maxDepth) + " levels"};
    return false;
  }
  // One set of keys per open object; the library alone would keep the last of two equal keys.
  std::vector<std::set<std::string, std::less<>>> keys;
  std::string duplicate;
  auto onEvent = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using E = nlohmann::json::parse_event_t;
    if (event == E::object_start)
      keys.emplace_back();
    else if (event == E::object_end && !keys.empty())
      keys.pop_back();
    else if (event == E::key && !keys.empty() && parsed.is_string() && duplicate.empty() &&
             !keys.back().insert(parsed.get<std::string>()).second)
      duplicate = parsed.get<std::string>();
    return true;
  };
  try {
    out = nlohmann::json::parse(text.begin(), text.end(), onEvent);
  } catch (const nlohmann::json::parse_error& e) {
    size_t byte = e.byte == 0 ? 0 : e.byte - 1;
    auto [line, column] = lineColumnAt(text, byte);
    error = {line, column, libraryReason(e.what())};
    return false;
  } catch (const nlohmann::json::exception& e) {
    // Number overflow (1e999) and the like: the library gives no position.
    error = {0, 0, libraryReason(e.what())};
    return false;
  } catch (const std::exception& e) {
    error = {0, 0, e.what()};
    return false;
  }
  if (!duplicate.empty()) {
    error = {0, 0, "key \"" + duplicate + "\" appears twice in one object"};
    return false;
  }
  return true;
}

}  // namespace engine
