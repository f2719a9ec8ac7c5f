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

#include "core/context.h"
#include "core/json_text.h"
#include "core/text_file.h"
#include "engine/debug.h"
#include "storage/setting_ranges.h"

namespace engine {
namespace {

using SettingValue = std::variant<bool, int, double, std::string>;
using Table = std::map<std::string, SettingValue, std::less<>>;

// What a new engine starts with: the runner loads the file before an engine exists to size the
// window. Each engine takes its own copy on its first read, so what one run overrides stays in it.
Table g_startTable;

// One engine's settings. It hangs off that engine's Context, so two engines in one process don't
// see each other's overrides.
struct SettingsState final : ModuleState {
  Table table;
  // Kept apart from `table.empty()`: an engine whose table was cleared, or loaded from `{}`, must
  // stay empty and not be refilled from g_startTable.
  bool copied = false;
};

// Picks the table that the Settings calls below work on. Without a current context that is
// g_startTable, so a load or override made then reaches engines that take their copy later. With
// one it is the engine's own table, and later changes to g_startTable no longer reach it.
Table& settingsTable() {
  Context* c = currentContext();
  if (!c) return g_startTable;
  SettingsState& s = c->module<SettingsState>();
  if (!s.copied) {
    s.table = g_startTable;
    s.copied = true;
  }
  return s.table;
}

// Passed to readTextFile by Load; text handed straight to LoadFromString is not held to it.
constexpr size_t kMaxSettingsBytes = 1 << 20;  // the shipped file is under 2 KiB

// The case numbers here, in parseAs, expectedForm and checkRange are positions in SettingValue
// (bool 0, int 1, double 2, string 3). Reordering or inserting an alternative means changing all
// of them.
const char* typeName(const SettingValue& v) {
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

// The JSON spelling decides the stored type: `1` becomes an int, `1.0` a double. Null, arrays and
// objects are refused.
Result<SettingValue> fromJson(std::string_view origin, const std::string& key, const nlohmann::json& j) {
  auto error = [&](const std::string& what) {
    return Error{std::string(origin) + ": setting \"" + key + "\": " + what};
  };
  switch (j.type()) {
    case nlohmann::json::value_t::boolean:
      return SettingValue(j.get<bool>());
    case nlohmann::json::value_t::number_integer: {
      auto v = j.get<long long>();
      if (v < INT_MIN || v > INT_MAX) return error("integer " + j.dump() + " is out of range");
      return SettingValue(static_cast<int>(v));
    }
    // The nlohmann parser gives non-negative integers this type, so 800 arrives here and -1 in the
    // case above. The comparison stays unsigned, so a value beyond the range of long long can't
    // wrap to a negative and pass.
    case nlohmann::json::value_t::number_unsigned: {
      auto v = j.get<unsigned long long>();
      if (v > static_cast<unsigned long long>(INT_MAX))
        return error("integer " + j.dump() + " is out of range");
      return SettingValue(static_cast<int>(v));
    }
    case nlohmann::json::value_t::number_float:
      return SettingValue(j.get<double>());
    case nlohmann::json::value_t::string:
      return SettingValue(j.get<std::string>());
    default:
      return error(std::string("value must be a bool, number or string, got ") + j.type_name());
  }
}

const char* rangeTypeName(SettingType t) {
  switch (t) {
    case SettingType::Bool:
      return "a bool";
    case SettingType::Int:
      return "an int";
    case SettingType::Float:
      return "a number";
    default:
      return "a string";
  }
}

// Shortest text that reads back as the same double, so a limit of 0.02 prints as "0.02" and 16384
// without a fraction.
std::string number(double v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, ec == std::errc() ? end : buf);
}

// Holds `v` to the key's row of the range table, if it has one: an error text, or empty. An int given
// for a float setting becomes a float, so overrides later parse it as one.
std::string checkRange(std::string_view key, SettingValue& v) {
  const SettingRange* r = findSettingRange(key);
  if (!r) return {};
  // Must come before the type check below, which would refuse an int (index 1) for a float row
  // (index 2). With `"time.maximumDeltaTime": 1` the table gets 1.0, and a later override of 0.05
  // then parses.
  if (r->type == SettingType::Float && v.index() == 1) v = static_cast<double>(std::get<int>(v));
  const size_t wantIndex = r->type == SettingType::Bool    ? 0
                           : r->type == SettingType::Int   ? 1
                           : r->type == SettingType::Float ? 2
                                                           : 3;
  static const char* const kGot[] = {"a bool", "an int", "a float", "a string"};
  if (v.index() != wantIndex)
    return std::string("expected ") + rangeTypeName(r->type) + ", got " + kGot[v.index()];
  auto outside = [&](double x, const char* what) {
    return std::string(what) + " " + number(x) + " is outside the range " + number(r->min) + " to " +
           number(r->max);
  };
  switch (r->type) {
    case SettingType::Int:
      if (std::get<int>(v) < r->min || std::get<int>(v) > r->max) return outside(std::get<int>(v), "value");
      break;
    case SettingType::Float:
      // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
      // refused too.
      if (!(std::get<double>(v) >= r->min && std::get<double>(v) <= r->max))
        return outside(std::get<double>(v), "value");
      break;
    case SettingType::String: {
      // For a string the row's limits bound its length in bytes, so a two-byte UTF-8 character
      // counts as 2.
      double n = static_cast<double>(std::get<std::string>(v).size());
      if (n < r->min || n > r->max) return outside(n, "length");
      break;
    }
    case SettingType::Bool:
      break;
  }
  return {};
}

// Builds a separate table and stops at the first bad setting, so the caller gets either a complete
// table or an error and the current settings stay untouched.
Result<Table> parse(std::string_view text, std::string_view origin) {
  nlohmann::json root;
  JsonTextError bad;
  if (!parseJsonText(text, root, bad)) {
    return Error{std::string(origin) + bad.where() + ": invalid JSON: " + bad.reason};
  }
  if (!root.is_object())
    return Error{std::string(origin) + ": the top level must be an object of settings, got " +
                 root.type_name()};
  Table table;
  for (const auto& [key, j] : root.items()) {
    Result<SettingValue> v = fromJson(origin, key, j);
    if (!v) return Error{v.error()};
    SettingValue value = std::move(v).value();
    if (std::string err = checkRange(key, value); !err.empty())
      return Error{std::string(origin) + ": setting \"" + key + "\": " + err};
    table.emplace(key, std::move(value));
  }
  return table;
}

// Parses override text as the type of `current`.
std::optional<SettingValue> parseAs(const SettingValue& current, std::string_view text) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  switch (current.index()) {
    case 0:
      if (text == "true") return SettingValue(true);
      if (text == "false") return SettingValue(false);
      return std::nullopt;
    case 1: {
      int v = 0;
      // from_chars skips no spaces and takes no leading '+'. The `ptr != end` test refuses
      // trailing text: "800px" stops at 'p', "800.5" at the dot. A number too big for an int comes
      // back as an error code.
      auto [ptr, ec] = std::from_chars(begin, end, v);
      if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
      return SettingValue(v);
    }
    case 2: {
      double v = 0;
      auto [ptr, ec] = std::from_chars(begin, end, v);
      // from_chars also reads "inf" and "nan"; isfinite keeps them out even for keys without a
      // range row.
      if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(v)) return std::nullopt;
      return SettingValue(v);
    }
    default:
      return SettingValue(std::string(text));
  }
}

const char* expectedForm(const SettingValue& v) {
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
  // The returned pointer points into the table, so it holds until that entry is overwritten or the
  // table is replaced or cleared. The getters copy the value at once. Where assert is compiled
  // out, a failed lookup logs and the getter returns 0, false or an empty string.
  const Table& settings = settingsTable();
  auto it = settings.find(key);
  if (it == settings.end()) {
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

// Replaces the whole table instead of merging into it, so overrides have to be applied after the
// load. On an error the previous table stays.
Result<void> Settings::LoadFromString(std::string_view text, std::string_view originName) {
  Result<Table> table = parse(text, originName);
  if (!table) return Error{table.error()};
  settingsTable() = std::move(table).value();
  return {};
}

Result<void> Settings::Load(const std::filesystem::path& file) {
  Result<std::string> text = readTextFile(file, kMaxSettingsBytes);
  if (!text) return Error{text.error()};
  return LoadFromString(text.value(), file.string());
}

// Changes a setting that already exists, and its present value fixes how the text is parsed.
// "screen.width=800" splits at the first '=' into the key and "800", which parses as an int and
// lies in 16 to 16384; "screen.width=8" is refused by the range. Later '=' signs belong to the
// value.
Result<void> Settings::Override(std::string_view keyEqualsValue) {
  const std::string quoted = "--setting \"" + std::string(keyEqualsValue) + "\": ";
  size_t eq = keyEqualsValue.find('=');
  if (eq == std::string_view::npos || eq == 0) return Error{quoted + "expected KEY=VALUE"};
  std::string_view key = keyEqualsValue.substr(0, eq);
  std::string_view text = keyEqualsValue.substr(eq + 1);
  Table& settings = settingsTable();
  auto it = settings.find(key);
  if (it == settings.end()) return Error{quoted + "unknown setting \"" + std::string(key) + "\""};
  std::optional<SettingValue> v = parseAs(it->second, text);
  if (!v)
    return Error{quoted + "\"" + std::string(key) + "\" expects " + expectedForm(it->second) + ", got \"" +
                 std::string(text) + "\""};
  // Checked on the parsed copy, so a refused override leaves the old value in place.
  if (std::string err = checkRange(key, *v); !err.empty())
    return Error{quoted + "\"" + std::string(key) + "\": " + err};
  it->second = std::move(*v);
  return {};
}

// Empties the current table only; an engine that has its copy does not fetch the start values
// again.
void Settings::Clear() { settingsTable().clear(); }

// Rows are consulted when a value is loaded or overridden. Values already in a table are not
// checked again, so register before loading.
Result<void> Settings::RegisterRanges(std::span<const SettingRange> rows) { return addSettingRanges(rows); }

// Logs nothing for a missing key, unlike the getters, so it suits settings that may be absent.
bool Settings::Has(std::string_view key) {
  const Table& settings = settingsTable();
  return settings.find(key) != settings.end();
}

int Settings::GetInt(std::string_view key) {
  const int* v = lookup<int>(key, "int");
  return v ? *v : 0;
}

float Settings::GetFloat(std::string_view key) {
  const Table& settings = settingsTable();
  auto it = settings.find(key);
  // A key without a range row keeps a whole number such as `2` as an int. It is converted here
  // because lookup<double> would report it as the wrong type. GetInt has no such leniency: `2.0`
  // is an error there.
  if (it != settings.end() && std::holds_alternative<int>(it->second))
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

// Copies of the keys in the map's sorted order; they stay valid when the table changes.
std::vector<std::string> Settings::Keys() {
  std::vector<std::string> keys;
  for (const auto& entry : settingsTable()) keys.push_back(entry.first);
  return keys;
}

}  // namespace engine
