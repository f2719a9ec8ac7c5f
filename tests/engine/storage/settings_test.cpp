// Settings: typed reads, --setting overrides and their errors, load errors,
// and the shipped assets/settings.json with its documentation.

#include "engine/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "engine/debug.h"

namespace engine {
namespace {

const std::filesystem::path kRepo = std::filesystem::path(STUNTBIKE_TEST_DIR).parent_path();

constexpr const char* kSample = R"({
  "i": 6,
  "f": 0.25,
  "wholeFloat": 2.0,
  "b": true,
  "s": "feeds.example"
})";

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    Debug::ClearLog();
    ASSERT_TRUE(Settings::LoadFromString(kSample, "sample.json"));
  }
  // Leave the game's own settings in place for whatever test runs next.
  void TearDown() override {
    Debug::SetEcho(true);
    (void)Settings::Load(kRepo / "assets" / "settings.json");
  }
};

TEST_F(SettingsTest, ReadsKeepTheJsonTypes) {
  EXPECT_EQ(Settings::GetInt("i"), 6);
  EXPECT_FLOAT_EQ(Settings::GetFloat("f"), 0.25f);
  EXPECT_FLOAT_EQ(Settings::GetFloat("i"), 6.0f);  // an int reads as a float too
  EXPECT_FLOAT_EQ(Settings::GetFloat("wholeFloat"), 2.0f);
  EXPECT_TRUE(Settings::GetBool("b"));
  EXPECT_EQ(Settings::GetString("s"), "feeds.example");
  EXPECT_TRUE(Settings::Has("i"));
  EXPECT_FALSE(Settings::Has("I"));
  EXPECT_EQ(Settings::Keys(), (std::vector<std::string>{"b", "f", "i", "s", "wholeFloat"}));
}

TEST_F(SettingsTest, MissingOrMistypedReadIsAProgrammingError) {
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
  ASSERT_TRUE(Settings::Override("s="));
  EXPECT_EQ(Settings::GetString("s"), "");
}

TEST_F(SettingsTest, BadOverridesNameTheProblemAndChangeNothing) {
  struct Case {
    const char* text;
    std::vector<const char*> mentions;
  };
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
  EXPECT_EQ(Settings::GetInt("i"), 6);

  Result<void> missing = Settings::Load("/nonexistent/settings.json");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("/nonexistent/settings.json"), std::string::npos) << missing.error();
  EXPECT_EQ(Settings::GetInt("i"), 6);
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
  for (const auto& [key, form] : forms)
    EXPECT_TRUE(std::regex_match(Settings::GetString(key), std::regex(form))) << key;
  const std::string board = Settings::GetString("playgames.leaderboardId");
  ASSERT_EQ(board.size(), 16u);
  for (int n = 1; n <= 5; ++n) {
    std::string id = Settings::GetString("playgames.achievement" + std::to_string(n) + "Id");
    ASSERT_EQ(id.size(), 16u);
    EXPECT_EQ(id.substr(0, 15), board.substr(0, 15));
    EXPECT_NE(id.back(), board.back());
  }

  std::ifstream docFile(kRepo / "docs" / "settings.md");
  const std::string doc{std::istreambuf_iterator<char>(docFile), {}};
  for (const std::string& key : Settings::Keys())
    EXPECT_NE(doc.find("| `" + key + "` |"), std::string::npos) << key << " is not in docs/settings.md";
}

}  // namespace
}  // namespace engine
