// Settings: typed reads, --setting overrides and their errors, load errors,
// and the shipped assets/settings.json with its documentation.

#include "engine/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

#include "engine/debug.h"
#include "engine/scoped_context.h"
#include "game/game_settings.h"
#include "storage/setting_ranges.h"

namespace engine {
namespace {

// The directory above the one the build passes in. The shipped assets and docs are read from below
// it.
const std::filesystem::path kRepo = std::filesystem::path(STUNTBIKE_TEST_DIR).parent_path();

// Each key's type comes from how its value is written: 6 is an int, while 2.0 is a float although
// it is whole. None of these keys has a range row, so only the type rules apply to them.
constexpr const char* kSample = R"({
  "i": 6,
  "f": 0.25,
  "wholeFloat": 2.0,
  "b": true,
  "s": "feeds.example"
})";

// Starts each test with the sample loaded into a context of its own, so overrides and loads in one
// test don't reach the next. Range rows are different: they last for the whole process, so
// registering the game's rows again for each test has to succeed.
class SettingsTest : public ::testing::Test {
 protected:
  enginetest::ScopedContext run_;  // the settings a run reads: its own copy, gone with it
  void SetUp() override {
    Debug::SetEcho(false);
    Debug::ClearLog();
    // The shipped file holds the game's keys too; the app registers their rows before it loads the file.
    ASSERT_TRUE(registerGameSettings());
    ASSERT_TRUE(Settings::LoadFromString(kSample, "sample.json"));
  }
  void TearDown() override { Debug::SetEcho(true); }
};

TEST_F(SettingsTest, ReadsKeepTheJsonTypes) {
  EXPECT_EQ(Settings::GetInt("i"), 6);
  EXPECT_FLOAT_EQ(Settings::GetFloat("f"), 0.25f);
  EXPECT_FLOAT_EQ(Settings::GetFloat("i"), 6.0f);  // an int reads as a float too
  EXPECT_FLOAT_EQ(Settings::GetFloat("wholeFloat"), 2.0f);
  EXPECT_TRUE(Settings::GetBool("b"));
  EXPECT_EQ(Settings::GetString("s"), "feeds.example");
  EXPECT_TRUE(Settings::Has("i"));
  // Keys are case-sensitive.
  EXPECT_FALSE(Settings::Has("I"));
  // Keys come back sorted, not in the order of the file, where "i" is first.
  EXPECT_EQ(Settings::Keys(), (std::vector<std::string>{"b", "f", "i", "s", "wholeFloat"}));
}

TEST_F(SettingsTest, MissingOrMistypedReadIsAProgrammingError) {
  // In a debug build the call runs in a child process that must die with this message. With NDEBUG
  // the macro simply runs the call here, which is why the block below can look for its log lines.
  EXPECT_DEBUG_DEATH(Settings::GetInt("nope"), "does not exist");
  EXPECT_DEBUG_DEATH(Settings::GetInt("wholeFloat"), "wrong type");  // 2.0 is a float, not an int
  EXPECT_DEBUG_DEATH(Settings::GetBool("s"), "wrong type");
#ifdef NDEBUG
  // Without asserts the read still fails loudly, with a neutral value.
  EXPECT_EQ(Settings::GetInt("nope"), 0);
  EXPECT_TRUE(Debug::Contains("no setting \"nope\""));
  EXPECT_TRUE(Debug::Contains("\"wholeFloat\" is float, read as int"));
#endif
}

// The type comes from the key as loaded, not from the look of the text: "3" becomes a float for
// "f" and would be an int for "i".
TEST_F(SettingsTest, OverridesParseAsTheKeysType) {
  ASSERT_TRUE(Settings::Override("i=-12"));
  EXPECT_EQ(Settings::GetInt("i"), -12);
  ASSERT_TRUE(Settings::Override("f=3"));  // a float key takes integer text
  EXPECT_FLOAT_EQ(Settings::GetFloat("f"), 3.0f);
  ASSERT_TRUE(Settings::Override("f=1e-3"));
  EXPECT_FLOAT_EQ(Settings::GetFloat("f"), 0.001f);
  ASSERT_TRUE(Settings::Override("b=false"));
  EXPECT_FALSE(Settings::GetBool("b"));
  ASSERT_TRUE(Settings::Override("s=a=b"));  // only the first '=' splits
  EXPECT_EQ(Settings::GetString("s"), "a=b");
  // An empty value is a valid string for a key without a range row. A key with a minimum length,
  // such as moregames.host, refuses it.
  ASSERT_TRUE(Settings::Override("s="));
  EXPECT_EQ(Settings::GetString("s"), "");
}

// Each refusal must name the key, the type it expected and the offending text, since this message
// is what someone at the command line gets to see.
TEST_F(SettingsTest, BadOverridesNameTheProblemAndChangeNothing) {
  struct Case {
    const char* text;
    std::vector<const char*> mentions;
  };
  // The whole text has to parse: " 6" fails for its leading space and "6.5" for what follows the
  // 6. 99999999999 is beyond 32 bits, "1" is no substitute for true, and "nan" is refused although
  // number parsers commonly accept it.
  const Case cases[] = {
      {"screen.depth=3", {"unknown setting", "screen.depth"}},
      {"i=abc", {"\"i\"", "an int", "abc"}},
      {"i=6.5", {"\"i\"", "an int"}},
      {"i=99999999999", {"\"i\"", "an int"}},
      {"i= 6", {"\"i\"", "an int"}},
      {"b=maybe", {"\"b\"", "a bool", "maybe"}},
      {"b=1", {"\"b\"", "a bool"}},
      {"f=fast", {"\"f\"", "a float"}},
      {"f=nan", {"\"f\"", "a float"}},
      {"i", {"expected KEY=VALUE"}},
      {"=6", {"expected KEY=VALUE"}},
  };
  for (const Case& c : cases) {
    Result<void> r = Settings::Override(c.text);
    ASSERT_FALSE(r) << c.text;
    for (const char* m : c.mentions)
      EXPECT_NE(r.error().find(m), std::string::npos) << c.text << " → " << r.error();
  }
  // These keys were the targets of refused overrides, so the sample's values show that a failed
  // parse stores nothing, not even a partial result such as the 6 from "6.5".
  EXPECT_EQ(Settings::GetInt("i"), 6);
  EXPECT_TRUE(Settings::GetBool("b"));
  EXPECT_FLOAT_EQ(Settings::GetFloat("f"), 0.25f);
}

TEST_F(SettingsTest, BadFilesNameFileAndProblemAndKeepTheOldSettings) {
  struct Case {
    const char* text;
    std::vector<const char*> mentions;
  };
  const Case cases[] = {
      {"{\n  \"a\": 1,\n  \"b\": 2\n  \"c\": 3\n}", {"bad.json:4:", "invalid JSON"}},
      {"{\n  \"a\": tru\n}", {"bad.json:2:", "invalid JSON"}},
      {"{\"a\": 1,", {"bad.json:1:", "invalid JSON"}},
      {"", {"bad.json:1:", "invalid JSON"}},
      {"[1, 2]", {"bad.json", "top level must be an object", "array"}},
      {"{\"list\": [1]}", {"bad.json", "\"list\"", "bool, number or string", "array"}},
      {"{\"nested\": {\"x\": 1}}", {"\"nested\"", "object"}},
      {"{\"unset\": null}", {"\"unset\"", "null"}},
      {"{\"big\": 3000000000}", {"\"big\"", "out of range"}},
      {"{\"neg\": -3000000000}", {"\"neg\"", "out of range"}},
      {"{\"a\": 1, \"a\": 2}", {"\"a\"", "twice"}},
  };
  for (const Case& c : cases) {
    Result<void> r = Settings::LoadFromString(c.text, "bad.json");
    ASSERT_FALSE(r) << c.text;
    for (const char* m : c.mentions)
      EXPECT_NE(r.error().find(m), std::string::npos) << c.text << " → " << r.error();
  }
  // Several of the bad files start with a good entry, such as "a": 1. The old settings are still
  // there, so a load takes effect only once the whole file has passed.
  EXPECT_EQ(Settings::GetInt("i"), 6);

  Result<void> missing = Settings::Load("/nonexistent/settings.json");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("/nonexistent/settings.json"), std::string::npos) << missing.error();
  EXPECT_EQ(Settings::GetInt("i"), 6);
}

// Shipped keys keep their documented type and range, in the file and in overrides.
TEST_F(SettingsTest, ShippedKeysOutsideTheirTypeOrRangeStopTheLoad) {
  struct Case {
    const char* text;
    std::vector<const char*> mentions;
  };
  // The range of a string key limits its length, so an empty host fails with length 0. 1e999 is
  // too large for a double and is refused as invalid JSON. 18446744073709551615 is 2^64 - 1, which
  // would turn into -1 if it were cut to 32 bits, so it must be caught before any narrowing.
  const Case files[] = {
      {R"({"screen.width": "wide"})", {"bad.json", "\"screen.width\"", "expected an int, got a string"}},
      {R"({"screen.width": 12.5})", {"\"screen.width\"", "expected an int, got a float"}},
      {R"({"input.mouseAsTouch": 1})", {"\"input.mouseAsTouch\"", "expected a bool, got an int"}},
      {R"({"moregames.host": 5})", {"\"moregames.host\"", "expected a string"}},
      {R"({"screen.width": 0})", {"\"screen.width\"", "value 0 is outside the range 16 to 16384"}},
      {R"({"screen.height": -720})", {"\"screen.height\"", "value -720 is outside the range 16 to 16384"}},
      {R"({"physics.solverIterations": 2147483647})",
       {"\"physics.solverIterations\"", "outside the range 1 to 100"}},
      {R"({"moregames.timeoutSeconds": 0})", {"\"moregames.timeoutSeconds\"", "outside the range 1 to 600"}},
      {R"({"moregames.host": ""})", {"\"moregames.host\"", "length 0 is outside the range 1 to 253"}},
      {R"({"screen.width": 1e999})", {"bad.json", "invalid JSON", "1e999"}},
      {R"({"i": -1e999})", {"bad.json", "invalid JSON"}},
      {R"({"screen.width": 18446744073709551615})", {"\"screen.width\"", "out of range"}},
  };
  for (const Case& c : files) {
    Result<void> r = Settings::LoadFromString(c.text, "bad.json");
    ASSERT_FALSE(r) << c.text;
    for (const char* m : c.mentions)
      EXPECT_NE(r.error().find(m), std::string::npos) << c.text << " → " << r.error();
  }
  EXPECT_EQ(Settings::GetInt("i"), 6) << "a refused file changes nothing";

  // An override only works on a key that is loaded. The sample has no screen or physics keys, so
  // without this load the cases below would fail as unknown settings and never reach the range
  // check.
  ASSERT_TRUE(Settings::Load(kRepo / "assets" / "settings.json"));
  const Case overrides[] = {
      {"physics.solverIterations=2147483647", {"\"physics.solverIterations\"", "outside the range 1 to 100"}},
      {"physics.solverIterations=0", {"outside the range 1 to 100"}},
      {"screen.width=0", {"\"screen.width\"", "outside the range 16 to 16384"}},
      {"screen.width=-1280", {"\"screen.width\"", "outside the range"}},
      {"screen.height=16385", {"\"screen.height\"", "outside the range"}},
      {"moregames.host=", {"\"moregames.host\"", "length 0"}},
  };
  for (const Case& c : overrides) {
    Result<void> r = Settings::Override(c.text);
    ASSERT_FALSE(r) << c.text;
    for (const char* m : c.mentions)
      EXPECT_NE(r.error().find(m), std::string::npos) << c.text << " → " << r.error();
  }
  EXPECT_EQ(Settings::GetInt("physics.solverIterations"), 6);
  EXPECT_EQ(Settings::GetInt("screen.width"), 1280);
  // Both ends of a range belong to it: 16 is the smallest width allowed and 100 the largest
  // iteration count, while 16385 for the height was refused above.
  ASSERT_TRUE(Settings::Override("screen.width=16"));
  ASSERT_TRUE(Settings::Override("physics.solverIterations=100"));
  EXPECT_EQ(Settings::GetInt("physics.solverIterations"), 100);
}

// Rows a game registers hold the file and the overrides as the engine's own do; keys without a row stay loose
// and an unknown key is still refused. The keys are this test's own (registration lasts for the process).
TEST_F(SettingsTest, RegisteredRangesHoldLoadsAndOverrides) {
  // The limits of an int row are values and those of a string row are lengths. A bool row gives
  // none, as there is nothing to limit beyond the type.
  const SettingRange rows[] = {
      {"test.registered.level", SettingType::Int, 1, 9},
      {"test.registered.name", SettingType::String, 1, 4},
      {"test.registered.on", SettingType::Bool},
  };
  ASSERT_TRUE(Settings::RegisterRanges(rows));
  ASSERT_TRUE(Settings::RegisterRanges(rows)) << "the same rows again (a second run in one process)";

  struct Case {
    const char* text;
    const char* error;  // null: loads
  };
  // The first file sits exactly on the upper limits, 9 and four characters, and the next ones go
  // one past them. The last key has no row, so its long value loads.
  const Case files[] = {
      {R"({"test.registered.level": 9, "test.registered.name": "abcd", "test.registered.on": false})",
       nullptr},
      {R"({"test.registered.level": 10})",
       "setting \"test.registered.level\": value 10 is outside the range 1 to 9"},
      {R"({"test.registered.level": 2.5})", "\"test.registered.level\": expected an int, got a float"},
      {R"({"test.registered.name": "abcde"})", "length 5 is outside the range 1 to 4"},
      {R"({"test.registered.on": "yes"})", "\"test.registered.on\": expected a bool, got a string"},
      {R"({"test.unregistered": "any length at all"})", nullptr},
  };
  for (const Case& c : files) {
    Result<void> r = Settings::LoadFromString(c.text, "game.json");
    if (!c.error) {
      EXPECT_TRUE(r) << c.text << " → " << r.error();
      continue;
    }
    ASSERT_FALSE(r) << c.text;
    EXPECT_NE(r.error().find(c.error), std::string::npos) << c.text << " → " << r.error();
  }

  // A load replaces all settings instead of adding to them. The loop ended with a file that holds
  // only "test.unregistered", so the level has to be loaded again before it can be overridden.
  ASSERT_TRUE(Settings::LoadFromString(R"({"test.registered.level": 3})", "game.json"));
  Result<void> over = Settings::Override("test.registered.level=0");
  ASSERT_FALSE(over);
  EXPECT_NE(over.error().find("outside the range 1 to 9"), std::string::npos) << over.error();
  EXPECT_EQ(Settings::GetInt("test.registered.level"), 3) << "a refused override changes nothing";
  ASSERT_TRUE(Settings::Override("test.registered.level=9"));
  EXPECT_EQ(Settings::GetInt("test.registered.level"), 9);
  // "ab" would fit the registered length of 1 to 4. It is refused because a row only limits a key,
  // while the loaded file decides whether the key exists.
  Result<void> unknown = Settings::Override("test.registered.name=ab");
  ASSERT_FALSE(unknown) << "a key with a row but not in the file is still unknown";
  EXPECT_NE(unknown.error().find("unknown setting \"test.registered.name\""), std::string::npos)
      << unknown.error();
}

// A bad table is refused whole: nothing of it is registered, and the engine's own rows stand.
TEST_F(SettingsTest, BadRegistrationsAddNothing) {
  // Each comparison with NaN is false, so a test written as min > max would let this row through.
  // The check has to demand that min <= max holds.
  const double nan = std::nan("");
  struct Case {
    std::vector<SettingRange> rows;
    const char* error;
  };
  // Each table begins with a good row under a new key and has its fault in the second. A loop that
  // registered rows as it checked them would leave the first one behind. The fresh keys differ
  // from case to case because a registration can't be taken back. The last table clashes with
  // itself, so rows must also be compared within the table.
  const Case cases[] = {
      {{{"test.bad.fresh1", SettingType::Int, 0, 5}, {"", SettingType::Int, 0, 1}},
       "row 2 (\"\"): empty key"},
      {{{"test.bad.fresh2", SettingType::Int, 0, 5}, {"test.bad.upside", SettingType::Float, 2, 1}},
       "row 2 (\"test.bad.upside\"): min is above max"},
      {{{"test.bad.fresh3", SettingType::Int, 0, 5}, {"test.bad.nan", SettingType::Float, nan, 1}},
       "min is above max"},
      {{{"test.bad.fresh4", SettingType::Int, 0, 5}, {"screen.width", SettingType::Int, 1, 2}},
       "\"screen.width\"): the key already has a different range"},
      {{{"test.bad.fresh5", SettingType::Int, 0, 5}, {"test.bad.fresh5", SettingType::Bool}},
       "\"test.bad.fresh5\"): the key already has a different range"},
  };
  for (const Case& c : cases) {
    Result<void> r = Settings::RegisterRanges(c.rows);
    ASSERT_FALSE(r) << c.error;
    EXPECT_NE(r.error().find(c.error), std::string::npos) << r.error();
    // Looks the good first row up in the table directly, since Settings only knows the keys of the
    // loaded file.
    EXPECT_EQ(findSettingRange(c.rows[0].key), nullptr) << c.rows[0].key << " came in with a refused table";
  }
  const SettingRange* width = findSettingRange("screen.width");
  ASSERT_NE(width, nullptr);
  // The refused table asked for 1 to 2, so a minimum of 16 shows that the engine's own row was not
  // overwritten.
  EXPECT_EQ(width->min, 16);
  EXPECT_TRUE(
      Settings::RegisterRanges(std::vector<SettingRange>{{"screen.width", SettingType::Int, 16, 16384}}))
      << "a row the engine already has, unchanged, is fine";
}

// Each row of the range table is a shipped key, shown with the same range in docs/settings.md, and
// every shipped key has a row.
TEST_F(SettingsTest, RangeTableMatchesTheShippedFileAndItsDocumentation) {
  ASSERT_TRUE(Settings::Load(kRepo / "assets" / "settings.json"));
  std::ifstream docFile(kRepo / "docs" / "settings.md");
  const std::string doc{std::istreambuf_iterator<char>(docFile), {}};
  // A stream prints 16 as "16", where std::to_string would give "16.000000", so the text matches
  // the way the docs write a range. It keeps six significant digits, so a limit of a million would
  // print as 1e+06.
  auto text = [](double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  };
  // Engine and game keep separate tables, but the shipped file and the document cover both, so
  // they are checked as one list. Rows that other tests registered are not in these two tables and
  // don't disturb the check.
  std::vector<SettingRange> rows(settingRanges().begin(), settingRanges().end());
  rows.insert(rows.end(), gameSettingRanges().begin(), gameSettingRanges().end());
  for (const SettingRange& r : rows) {
    const std::string key(r.key);
    EXPECT_TRUE(Settings::Has(key)) << key << " has a range but is not in assets/settings.json";
    // The backquotes and bars around the key make the match exact, so a key that is only the
    // beginning of a longer one can't find the longer one's row.
    size_t row = doc.find("| `" + key + "` |");
    ASSERT_NE(row, std::string::npos) << key;
    // Cut down to this one table row, so that a range in another key's row can't satisfy the
    // check.
    const std::string line = doc.substr(row, doc.find('\n', row) - row);
    // With the limits tested above, screen.width must read "16 to 16384" and moregames.host "1 to
    // 253 bytes".
    std::string range = r.type == SettingType::Bool     ? "true or false"
                        : r.type == SettingType::String ? text(r.min) + " to " + text(r.max) + " bytes"
                                                        : text(r.min) + " to " + text(r.max);
    // The bars on both sides make the cell match as a whole: "1 to 10" is not found inside "1 to
    // 100".
    EXPECT_NE(line.find("| " + range + " |"), std::string::npos) << key << ": docs should say " << range;
  }
  // The opposite direction: a key added to the shipped file without a range row would load with
  // any value, so it fails here.
  for (const std::string& key : Settings::Keys())
    EXPECT_NE(findSettingRange(key), nullptr)
        << key << " has no row in engine/src/storage/setting_ranges.cpp or game/game_settings.cpp";
}

TEST_F(SettingsTest, ShippedFileLoadsWithTheGamesValuesAndIsDocumented) {
  Result<void> r = Settings::Load(kRepo / "assets" / "settings.json");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(Settings::GetInt("physics.solverIterations"), 6);
  EXPECT_EQ(Settings::GetInt("screen.width"), 1280);
  EXPECT_EQ(Settings::GetInt("screen.height"), 720);
  EXPECT_TRUE(Settings::GetBool("input.mouseAsTouch"));
  EXPECT_EQ(Settings::GetString("moregames.feedPath"), "/vorn/mobilemoregames/moregames.xml");

  // The service identifiers must keep the forms their services accept.
  const std::pair<const char*, const char*> forms[] = {
      {"ads.networkA.interstitialUnitId", "ca-app-pub-[0-9]{16}/[0-9]{10}"},
      {"ads.networkB.appKey", "[0-9a-f]{8}"},
      {"ads.networkC.placementId", "[0-9]{16}_[0-9]{16}"},
      {"ads.video.gameId", "[0-9]{7}"},
      {"developer.pageUrl", "https://play\\.google\\.com/store/apps/developer\\?id=[^ ]+"},
      {"moregames.host", "[a-z0-9.-]+"},
  };
  // regex_match must cover the whole string, so a stray space or an extra digit fails as well.
  // GetString also requires each of these to be a string, which matters for the ids made only of
  // digits.
  for (const auto& [key, form] : forms)
    EXPECT_TRUE(std::regex_match(Settings::GetString(key), std::regex(form))) << key;
  // The achievement ids are compared with this one: all are 16 characters long, share the first 15
  // and must differ from it in the last. A mistyped id, or the leaderboard's pasted into an
  // achievement, breaks one of these rules.
  const std::string board = Settings::GetString("playgames.leaderboardId");
  ASSERT_EQ(board.size(), 16u);
  for (int n = 1; n <= 5; ++n) {
    // Builds the keys playgames.achievement1Id to playgames.achievement5Id.
    std::string id = Settings::GetString("playgames.achievement" + std::to_string(n) + "Id");
    ASSERT_EQ(id.size(), 16u);
    EXPECT_EQ(id.substr(0, 15), board.substr(0, 15));
    EXPECT_NE(id.back(), board.back());
  }

  std::ifstream docFile(kRepo / "docs" / "settings.md");
  // If the document can't be opened this is an empty string, and each key is then reported as
  // undocumented instead of the test passing unnoticed.
  const std::string doc{std::istreambuf_iterator<char>(docFile), {}};
  for (const std::string& key : Settings::Keys())
    EXPECT_NE(doc.find("| `" + key + "` |"), std::string::npos) << key << " is not in docs/settings.md";
}

}  // namespace
}  // namespace engine
