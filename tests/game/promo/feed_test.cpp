// The more-games feed as the game reads it: the first game's icon and link, the
// received text and the parsed document each logged on one escaped line cut at
// 64 KiB, and hostile feeds (terminal escapes, deep nesting, near the size cap)
// neither reach the terminal raw nor cost more than their size.

#include "game/promo/feed.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/debug.h"
#include "game/game_test_base.h"
#include "game/promo/promo_common.h"

namespace {

using engine::Debug::Lines;

// No raw control byte on any line (the log's own line break is added on output).
void expectNoRawControls() {
  for (const auto& l : Lines())
    for (unsigned char c : l.text) ASSERT_FALSE(c < 0x20 || c == 0x7f) << "raw control byte in: " << l.text;
}

class FeedTest : public gametest::GameTestBase {
 protected:
  void SetUp() override {
    GameTestBase::SetUp();
    engine::Debug::ClearLog();  // only the feed's own lines
  }
};

TEST_F(FeedTest, TheFirstGameIsReadAndEveryLineCarriesTheFeedEscaped) {
  const std::string feed =
      "<?xml version=\"1.0\"?>\n<games>\n  <newgame icon=\"http://h/\x1b[2J.png\" "
      "linkto=\"market://\x07x\"/>\n"
      "  <newgame icon=\"http://h/2.png\" linkto=\"b\"/>\n</games>\n";
  auto game = promo::readFeed(feed);
  ASSERT_TRUE(game);
  EXPECT_EQ(game->icon, "http://h/\x1b[2J.png") << "the address itself is kept as sent";
  EXPECT_EQ(game->link, "market://\x07x");
  ASSERT_EQ(Lines().size(), 3u);
  EXPECT_EQ(
      Lines()[0].text,
      "Loaded following XML <?xml version=\"1.0\"?>\\n<games>\\n  <newgame icon=\"http://h/\\x1b[2J.png\" "
      "linkto=\"market://\\x07x\"/>\\n  <newgame icon=\"http://h/2.png\" linkto=\"b\"/>\\n</games>\\n");
  EXPECT_EQ(
      Lines()[1].text,
      "<?xml version=\"1.0\"?><games><newgame icon=\"http://h/&#27;[2J.png\" linkto=\"market://&#07;x\"/>"
      "<newgame icon=\"http://h/2.png\" linkto=\"b\"/></games>");
  EXPECT_EQ(Lines()[2].text, "xmlDoc imgPath...http://h/\\x1b[2J.png...imgLinkTomarket://\\x07x");
  expectNoRawControls();
}

TEST_F(FeedTest, HostileFeedsAreRefusedOrCutWithEveryLineEscaped) {
  struct Case {
    const char* what;
    std::string feed;
    bool game;
    const char* warning;  // "" for none
  };
  std::string nested;  // 20,000 levels in 140 kB
  for (int i = 0; i < 20000; ++i) nested += "<games>";
  for (int i = 0; i < 20000; ++i) nested += "</games>";
  std::string wide = "<games><newgame icon=\"i\" linkto=\"l\"/>";  // just under the feed cap, flat
  while (wide.size() < promo::kFeedMaxBytes - 64) wide += "<x a=\"\x1b[0m\"/>";
  wide += "</games>";
  const Case cases[] = {
      {"20,000 levels", nested, false, "nested deeper than 64 levels"},
      {"flat, near the size cap", wide, true, ""},
      {"a second root named with escapes", "<games/><g\xc2\x9b/>", false, "a second root element <g\\u009b>"},
      {"not UTF-8", "<games><newgame icon=\"\xff\" linkto=\"\xfe\"/></games>", true, ""},
  };
  for (const Case& c : cases) {
    engine::Debug::ClearLog();
    EXPECT_EQ(promo::readFeed(c.feed).has_value(), c.game) << c.what;
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(Lines()[0].text.rfind("Loaded following XML ", 0), 0u) << c.what;
    for (const auto& l : Lines()) {
      EXPECT_LE(l.text.size(), 21 + engine::Debug::kEscapeMaxBytes + 40) << c.what << ": a line is cut";
      for (unsigned char ch : l.text) ASSERT_LT(ch, 0xf5) << c.what << ": no byte that UTF-8 never uses";
    }
    expectNoRawControls();
    if (*c.warning) {
      EXPECT_TRUE(engine::Debug::Contains(c.warning)) << c.what << ": " << Lines().back().text;
      EXPECT_TRUE(Lines().back().warning) << c.what;
    }
  }
}

}  // namespace
