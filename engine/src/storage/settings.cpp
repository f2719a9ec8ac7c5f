// Settings: parsing the JSON file, --setting overrides, typed reads.

#include "engine/settings.h"

#include <cassert>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <variant>

#include "engine/debug.h"

namespace engine {
namespace {

using Value = std::variant<bool, int, double, std::string>;
using Table = std::map<std::string, Value, std::less<>>;

Table g_settings;

const char* typeName(const Value& v) {
  switch (v.index()) {
    case 0:
      return "bool";
    case 1:
      return "int";
    case 2:
      return "float";
    default:
      return "string";
  }
}

// Line and column (both from 1) of the character at 1-based byte `byte` of `text`.
std::pair<size_t, size_t> lineColumn(std::string_view text, size_t byte) {
  size_t end = std::min(byte == 0 ? 0 : byte - 1, text.size());
  size_t line = 1, lineStart = 0;
  for (size_t i = 0; i < end; ++i)
    if (text[i] == '\n') ++line, lineStart = i + 1;
  return {line, end - lineStart + 1};
}

// The library's message without its "[json.exception…] parse error at line L, column C: " lead-in.
std::string parseReason(const char* what) {
  std::string_view s(what);
  size_t column = s.find("column ");
  size_t colon = column == std::string_view::npos ? s.find(": ") : s.find(": ", column);
  return std::string(colon == std::string_view::npos ? s : s.substr(colon + 2));
}

Result<Value> fromJson(std::string_view origin, const std::string& key, const nlohmann::json& j) {
  auto error = [&](const std::string& what) {
    return Error{std::string(origin) + ": setting \"" + key + "\": " + what};
  };
  switch (j.type()) {
    case nlohmann::json::value_t::boolean:
      return Value(j.get<bool>());
    case nlohmann::json::value_t::number_integer: {
      auto v = j.get<long long>();
      if (v < INT_MIN || v > INT_MAX) return error("integer " + j.dump() + " is out of range");
      return Value(static_cast<int>(v));
    }
    case nlohmann::json::value_t::number_unsigned: {
      auto v = j.get<unsigned long long>();
      if (v > static_cast<unsigned long long>(INT_MAX))
        return error("integer " + j.dump() + " is out of range");
      return Value(static_cast<int>(v));
    }
    case nlohmann::json::value_t::number_float:
      return Value(j.get<double>());
    case nlohmann::json::value_t::string:
      return Value(j.get<std::string>());
    default:
      return error(std::string("value must be a bool, number or string, got ") + j.type_name());
  }
}

Result<Table> parse(std::string_view text, std::string_view origin) {
  std::set<std::string, std::less<>> seen;
  std::string duplicate;
  auto onEvent = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    // The library silently keeps the last of two equal keys; a repeated key is an authoring slip.
    if (event == nlohmann::json::parse_event_t::key && depth == 1 && parsed.is_string() &&
        !seen.insert(parsed.get<std::string>()).second && duplicate.empty())
      duplicate = parsed.get<std::string>();
    return true;
  };
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text.begin(), text.end(), onEvent);
  } catch (const nlohmann::json::parse_error& e) {
    auto [line, column] = lineColumn(text, e.byte);
    return Error{std::string(origin) + ":" + std::to_string(line) + ":" + std::to_string(column) +
                 ": invalid JSON: " + parseReason(e.what())};
  }
  if (!root.is_object())
    return Error{std::string(origin) + ": the top level must be an object of settings, got " +
                 root.type_name()};
  if (!duplicate.empty()) return Error{std::string(origin) + ": setting \"" + duplicate + "\" appears twice"};
  Table table;
  for (const auto& [key, j] : root.items()) {
    Result<Value> v = fromJson(origin, key, j);
    if (!v) return Error{v.error()};
    table.emplace(key, std::move(v).value());
  }
  return table;
}

// Parses override text as the type of `current`.
std::optional<Value> parseAs(const Value& current, std::string_view text) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  switch (current.index()) {
    case 0:
      if (text == "true") return Value(true);
      if (text == "false") return Value(false);
      return std::nullopt;
    case 1: {
      int v = 0;
      auto [ptr, ec] = std::from_chars(begin, end, v);
      if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
      return Value(v);
    }
    case 2: {
      double v = 0;
      auto [ptr, ec] = std::from_chars(begin, end, v);
      if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(v)) return std::nullopt;
      return Value(v);
    }
    default:
      return Value(std::string(text));
  }
}

const char* expectedForm(const Value& v) {
  switch (v.index()) {
    case 0:
      return "a bool (true or false)";
    case 1:
      return "an int";
    case 2:
      return "a float";
    default:
      return "a string";
  }
}

// The setting under `key` if it holds an `Alt`; a programming error otherwise.
template <class Alt>
const Alt* lookup(std::string_view key, const char* wanted) {
  auto it = g_settings.find(key);
  if (it == g_settings.end()) {
    Debug::LogError("settings: no setting \"" + std::string(key) + "\"");
    assert(!"read of a setting that does not exist");
    return nullptr;
  }
  if (!std::holds_alternative<Alt>(it->second)) {
    Debug::LogError("settings: \"" + std::string(key) + "\" is " + typeName(it->second) + ", read as " +
                    wanted);
    assert(!"setting read as the wrong type");
    return nullptr;
  }
  return &std::get<Alt>(it->second);
}

}  // namespace

Result<void> Settings::LoadFromString(std::string_view text, std::string_view originName) {
  Result<Table> table = parse(text, originName);
  if (!table) return Error{table.error()};
  g_settings = std::move(table).value();
  return {};
}

Result<void> Settings::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Error{file.string() + ": cannot read: " + std::strerror(errno)};
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return Error{file.string() + ": cannot read: " + std::strerror(errno)};
  return LoadFromString(text.str(), file.string());
}

Result<void> Settings::Override(std::string_view keyEqualsValue) {
  const std::string quoted = "--setting \"" + std::string(keyEqualsValue) + "\": ";
  size_t eq = keyEqualsValue.find('=');
  if (eq == std::string_view::npos || eq == 0) return Error{quoted + "expected KEY=VALUE"};
  std::string_view key = keyEqualsValue.substr(0, eq);
  std::string_view text = keyEqualsValue.substr(eq + 1);
  auto it = g_settings.find(key);
  if (it == g_settings.end()) return Error{quoted + "unknown setting \"" + std::string(key) + "\""};
  std::optional<Value> v = parseAs(it->second, text);
  if (!v)
    return Error{quoted + "\"" + std::string(key) + "\" expects " + expectedForm(it->second) + ", got \"" +
                 std::string(text) + "\""};
  it->second = std::move(*v);
  return {};
}

void Settings::Clear() { g_settings.clear(); }

bool Settings::Has(std::string_view key) { return g_settings.find(key) != g_settings.end(); }

int Settings::GetInt(std::string_view key) {
  const int* v = lookup<int>(key, "int");
  return v ? *v : 0;
}

float Settings::GetFloat(std::string_view key) {
  auto it = g_settings.find(key);
  if (it != g_settings.end() && std::holds_alternative<int>(it->second))
    return static_cast<float>(std::get<int>(it->second));
  const double* v = lookup<double>(key, "float");
  return v ? static_cast<float>(*v) : 0.0f;
}

std::string Settings::GetString(std::string_view key) {
  const std::string* v = lookup<std::string>(key, "string");
  return v ? *v : std::string();
}

bool Settings::GetBool(std::string_view key) {
  const bool* v = lookup<bool>(key, "bool");
  return v ? *v : false;
}

std::vector<std::string> Settings::Keys() {
  std::vector<std::string> keys;
  for (const auto& entry : g_settings) keys.push_back(entry.first);
  return keys;
}

}  // namespace engine
