// The more-games feed against a real HTTP server on 127.0.0.1: the first game
// wins, a wrong feed stops where it should, failed transfers and bad pictures
// leave the scene's picture (and say why), time-outs and size caps hold; plus
// the strip picture, the button, the sizing components and "myxml".

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/net/test_http_server.h"
#include "engine/resources.h"
#include "engine/screen_image.h"
#include "game/game_test_fixture.h"
#include "game/promo/m_games_strip.h"

namespace gametest {
namespace {

using namespace engine;
using testnet::Route;

// Reads the file in binary mode through stream-buffer iterators, which keep whitespace and line
// breaks, so the bytes served equal the bytes on disk. A file that can't be opened gives an empty
// string and no error.
std::string fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Fixture for the loader tests: GoogleTest builds a new object for each test, so routes, hit
// counts and the port belong to one test. The loader's static fields do not live here and outlast
// a scene load, which the first test relies on.
class MoreGames : public GameTest {
 protected:
  // A fatal failure in here, also one inside host(), makes GoogleTest skip the test body, so no
  // test runs against a server that did not start.
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(server.ok());
    host(server.port());
    // One second keeps the slow-feed case short: its answer is held for 3000 ms, and the whole run
    // must end in under 3 seconds.
    ASSERT_TRUE(Settings::Override("moregames.timeoutSeconds=1").ok());
    ASSERT_TRUE(Settings::Override("moregames.connectTimeoutSeconds=1").ok());
    png = fileBytes(assetDir() / "textures" / "menu" / "black.png");
  }
  // Split from SetUp because the Refused case calls it again, after the live server's port was
  // set, to send the loader to a port where nothing listens.
  void host(int port) {
    ASSERT_TRUE(Settings::Override("moregames.host=127.0.0.1:" + std::to_string(port)).ok());
  }
  static constexpr const char* kFeed = "/vorn/mobilemoregames/moregames.xml";
  // Adds the XML declaration and exactly one line break. That break is the one the first test has
  // to turn into the two characters \n before it compares log text.
  std::string feed(const std::string& body) { return "<?xml version=\"1.0\"?>\n" + body; }
  // The icon is a path on the test server and becomes a full address; the link is inserted as
  // given. Neither is XML-escaped, so a quote, an ampersand or a < in them would break the
  // document.
  std::string game(const std::string& icon, const std::string& link) {
    return "<newgame icon=\"" + server.url(icon) + "\" linkto=\"" + link + "\"/>";
  }
  /// A scene with the icon image and its loader; runs frames until the loader's routines end.
  Behaviour* runIcon() {
    loadScene(R"({"objects": [{"name": "icon", "scale": [0, 0, 0], "components": [
      {"type": "ScreenImage", "texture": "promo/icon_placeholder"}, {"type": "loadMoreGames"}]}]})");
    // Looking the component up by type name gives a base pointer, hence the cast; settle() needs a
    // Behaviour to count its coroutines.
    auto* c = static_cast<Behaviour*>(obj("icon")->GetComponent("loadMoreGames"));
    settle(c);
    return c;
  }
  // Steps frames until the component has no coroutine left. The 10-second deadline is wall-clock
  // time, so a routine that never ends fails the test and does not hang the run. The ASSERT leaves
  // only this function: callers go on to their own checks.
  void settle(Behaviour* c) {
    // Without this frame the count would still be 0 and the loop would end before any transfer
    // began.
    frames(1);  // Start runs in the first frame
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (RunningCoroutines(c) > 0 && std::chrono::steady_clock::now() < deadline) {
      frames(1);
      // The transfer takes real time, so the loop gives the server a moment between frames and
      // does not spin.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(RunningCoroutines(c), 0) << "the routine did not end";
  }
  // Dereferences the object, its image and the texture unchecked, so the loaded scene must hold an
  // "icon" with a texture.
  std::string iconTexture() { return obj("icon")->GetComponent<ScreenImage>()->texture->name; }
  /// Lines written after the first one starting with `prefix` (-1 when there is none).
  int linesAfter(const std::string& prefix) {
    // With two lines and the match at index 0 the result is 2 - 0 - 1 = 1. A match on the last
    // line gives 0, which is why "not found" has to be -1.
    const auto& lines = Debug::Lines();
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].text.rfind(prefix, 0) == 0) return static_cast<int>(lines.size() - i - 1);
    return -1;
  }

  testnet::TestHttpServer server;
  // A real picture, 64 x 64 once decoded, that the tests serve as the good icon; its width tells
  // it from the scene's placeholder.
  std::string png;
};

// The order is feed, log lines, then the first icon. "/c.png" has no route at all, yet its hit
// count must be 0 like that of "/b.png".
TEST_F(MoreGames, TheFirstOfThreeGamesIsShownAndTheOthersAreNeverFetched) {
  const std::string body = feed("<games>" + game("/a.png", "https://a.example/") + game("/b.png", "b") +
                                game("/c.png", "c") + "</games>");
  server.serve(kFeed, Route(200, body));
  server.serve("/a.png", Route(200, png));
  server.serve("/b.png", Route(200, png));
  runIcon();
  EXPECT_EQ(loadMoreGames::gameimgPath, server.url("/a.png"));
  EXPECT_EQ(loadMoreGames::gameLinkTo, "https://a.example/");
  std::string oneLine = body;  // the received text, on one log line
  // One replacement is enough because feed() put in the only line break of the body.
  oneLine.replace(oneLine.find('\n'), 1, "\\n");
  EXPECT_EQ(Debug::Count("Loaded following XML " + oneLine), 1);
  EXPECT_EQ(Debug::Count("xmlDoc imgPath..." + server.url("/a.png") + "...imgLinkTohttps://a.example/"), 1);
  // The flag is logged as it stood before the download and set only afterwards, so this run logs
  // False and still ends with the flag true.
  EXPECT_EQ(Debug::Count("imageIsAvailableFalse"), 1);
  EXPECT_TRUE(loadMoreGames::imageIsAvailable);
  auto* tex = obj("icon")->GetComponent<ScreenImage>()->texture.get();
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->width, 64);
  EXPECT_NE(tex->name, "promo/icon_placeholder");
  EXPECT_EQ(server.hits("/b.png") + server.hits("/c.png"), 0);
  // The icon request has to be the last one the server saw: nothing is fetched after it.
  EXPECT_NE(server.lastRequest().find("GET /a.png"), std::string::npos);

  // Clearing the log limits the next count to the second run. The server's hit counts are not
  // reset, so the feed's 2 is one request from each run.
  Debug::ClearLog();
  runIcon();  // a later start in the same run fetches afresh and sees the flag set
  EXPECT_EQ(Debug::Count("imageIsAvailableTrue"), 1);
  EXPECT_EQ(server.hits(kFeed), 2);
}

// The body is well-formed and names an icon, so only the root element's name can stop the loader.
// It still logs the received text and the parsed document, then ends without a request for the
// icon.
TEST_F(MoreGames, AFeedWithTheWrongRootLogsTheDocumentAndNothingAfter) {
  server.serve(kFeed, Route(200, feed("<list>" + game("/a.png", "x") + "</list>")));
  runIcon();
  EXPECT_EQ(linesAfter("Loaded following XML "), 1) << "only the document's own line follows";
  EXPECT_EQ(server.hits("/a.png"), 0);
  EXPECT_EQ(iconTexture(), "promo/icon_placeholder");
}

// One way for the feed to fail. The kind selects what the server is told to do, the label becomes
// part of the test's name, and the expected text is looked up in the log.
struct FeedFault {
  const char* label;
  enum { Missing, Refused, Slow, Oversized, NotXml, NoIcon } kind;
  const char* expect;  // a line that must be written
};

class FeedFaults : public MoreGames, public ::testing::WithParamInterface<FeedFault> {};

TEST_P(FeedFaults, StopTheFeedWithOneLineAndKeepTheScenePicture) {
  const FeedFault& f = GetParam();
  switch (f.kind) {
    case FeedFault::Missing:
      break;  // the server answers 404
    case FeedFault::Refused:
      host(testnet::TestHttpServer::ClosedPort());
      break;
    case FeedFault::Slow:
      // The document itself is good, so what stops the loader is the delay of 3 seconds against a
      // time-out of 1.
      server.serve(kFeed, Route(200, feed("<games>" + game("/a.png", "x") + "</games>")).delay(3000));
      break;
    case FeedFault::Oversized:
      // 1 << 20 is 1,048,576 spaces; with the tags around them the body is over 1 MiB. Spaces
      // between tags are legal XML, so the size alone must cause the refusal.
      server.serve(kFeed, Route(200, feed("<games>" + std::string(1 << 20, ' ') + "</games>")));
      break;
    case FeedFault::NotXml:
      // The newgame element is never closed, so the end tag of games does not match. The single
      // quotes are valid XML and not the fault.
      server.serve(kFeed, Route(200, "<games><newgame icon='x'></games>"));
      break;
    case FeedFault::NoIcon:
      server.serve(kFeed, Route(200, feed("<games><newgame linkto=\"x\"/></games>")));
      break;
  }
  // The icon can be had in all of these cases, so a placeholder that stays is the feed's doing and
  // not a missing picture's.
  server.serve("/a.png", Route(200, png));
  const auto began = std::chrono::steady_clock::now();
  runIcon();
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(3)) << "the time-out holds";
  EXPECT_TRUE(logged(f.expect)) << f.label;
  EXPECT_FALSE(logged("xmlDoc imgPath"));
  EXPECT_EQ(server.hits("/a.png"), 0);
  EXPECT_EQ(iconTexture(), "promo/icon_placeholder");
  EXPECT_FALSE(loadMoreGames::imageIsAvailable);
}

// GoogleTest builds test names from the labels, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    MoreGames, FeedFaults,
    ::testing::Values(FeedFault{"missing", FeedFault::Missing, "ERROR: HTTP 404"},
                      FeedFault{"refused", FeedFault::Refused, "ERROR: "},
                      FeedFault{"slow", FeedFault::Slow, "ERROR: "},
                      FeedFault{"oversized", FeedFault::Oversized, "ERROR: "},
                      FeedFault{"notXml", FeedFault::NotXml,
                                "loadMoreGames: the feed is not well-formed XML: "},
                      FeedFault{"noIcon", FeedFault::NoIcon,
                                "loadMoreGames: the first games/newgame element has no \"icon\" attribute"}),
    [](const ::testing::TestParamInfo<FeedFault>& i) { return std::string(i.param.label); });

// One way for the picture to fail after a good feed: status and body form the server's answer, and
// the last field is a piece of the reason that must be logged.
struct IconFault {
  const char* label;
  int status;
  std::string body;
  const char* why;
};

class IconFaults : public MoreGames, public ::testing::WithParamInterface<IconFault> {};

// Unlike a feed fault, the loader gets as far as logging the flag, so that line appears once; the
// flag must then stay false and the placeholder remain.
TEST_P(IconFaults, AreNotReportedAsSuccess) {
  const IconFault& f = GetParam();
  server.serve(kFeed, Route(200, feed("<games>" + game("/a.png", "x") + "</games>")));
  server.serve("/a.png", Route(f.status, f.body));
  runIcon();
  EXPECT_EQ(Debug::Count("imageIsAvailableFalse"), 1);
  EXPECT_FALSE(loadMoreGames::imageIsAvailable);
  EXPECT_EQ(iconTexture(), "promo/icon_placeholder");
  EXPECT_TRUE(logged("loadMoreGames: icon " + server.url("/a.png") + " not shown: ")) << f.label;
  EXPECT_TRUE(logged(f.why)) << f.label;
}

// The last body is (8 << 20) + 1 = 8,388,609 bytes, one byte more than 8 MiB.
INSTANTIATE_TEST_SUITE_P(
    MoreGames, IconFaults,
    ::testing::Values(IconFault{"missing", 404, "no", "HTTP 404"},
                      IconFault{"notAPicture", 200, "<html>hello</html>", "not a picture"},
                      IconFault{"oversized", 200, std::string((8 << 20) + 1, 'x'), "not shown"}),
    [](const ::testing::TestParamInfo<IconFault>& i) { return std::string(i.param.label); });

TEST_F(MoreGames, TheStripShowsItsPictureAtItsOwnSizeOrKeepsTheScenesOne) {
  server.serve("/strip.png", Route(200, png));
  // The text stops inside the gameImg string. Both loads append an address and then the closing
  // quote, braces and brackets, so the two scenes differ in the address alone.
  const std::string scene =
      R"({"objects": [{"name": "imageComp"}, {"name": "strip", "scale": [0, 0, 0], "components": [
      {"type": "ScreenImage", "texture": "promo/icon_placeholder"}, {"type": "mGamesStrip", "gameImg": ")";
  loadScene(scene + server.url("/strip.png") + "\"}]}]}");
  auto* strip = obj("strip")->GetComponent<mGamesStrip>();
  settle(strip);
  // The scene gives the component nothing but gameImg, so it has to find the "imageComp" object
  // itself.
  EXPECT_EQ(strip->imgcompp.get(), obj("imageComp"));
  auto tex = obj("strip")->GetComponent<ScreenImage>()->texture;
  EXPECT_EQ(tex->width, 64);
  EXPECT_EQ(tex->height, 64);

  // No route serves this path, so the server answers 404. The fresh scene brings the placeholder
  // back, and the check below shows that it was left alone.
  loadScene(scene + server.url("/none.png") + "\"}]}]}");
  settle(obj("strip")->GetComponent<mGamesStrip>());
  EXPECT_EQ(obj("strip")->GetComponent<ScreenImage>()->texture->name, "promo/icon_placeholder");
  EXPECT_TRUE(logged("mGamesStrip: picture " + server.url("/none.png") + " not shown: HTTP 404"));
}

TEST_F(MoreGames, TheButtonOnlyLogsAndTheSizersFitTheirImages) {
  loadScene(R"({"objects": [
    {"name": "btn", "position": [0.5, 0.5, 5], "scale": [0, 0, 0], "components": [
      {"type": "ScreenImage", "pixelInset": [-50, -50, 100, 100]}, {"type": "moregamesBtn"}]},
    {"name": "promo", "scale": [0, 0, 0], "components": [{"type": "ScreenImage"}]},
    {"name": "LoadingXMLBg", "scale": [0, 0, 0], "components": [{"type": "ScreenImage"}]},
    {"name": "sizers", "components": [{"type": "promoAllignment"}, {"type": "xmlBg"}]}]})");
  frames(1);
  EXPECT_EQ(obj("promo")->GetComponent<ScreenImage>()->pixelInset, (Rect{0, 0, 640, 320}));
  EXPECT_EQ(obj("LoadingXMLBg")->GetComponent<ScreenImage>()->pixelInset, (Rect{0, 0, 1280, 720}));
  Debug::ClearLog();
  // The button sits at (0.5, 0.5) of 1280 x 720 with an inset from -50 to 50, so it covers x 590
  // to 690 and y 310 to 410; the tap hits its middle.
  tapAt({640, 360});
  ASSERT_EQ(Debug::Lines().size(), 2u);
  EXPECT_EQ(Debug::Lines()[0].text, "openMoregames");
  EXPECT_EQ(Debug::Lines()[1].text, "More Games");
}

TEST_F(MoreGames, SavedataReadsTheShippedDocumentAndReportsABrokenOne) {
  loadScene(R"({"objects": [{"name": "s", "components": [{"type": "savedata"}]}]})");
  frames(1);
  // The streamed message is evaluated only when the check fails, that is when there is a line, so
  // front() is not called on an empty log.
  EXPECT_TRUE(Debug::Lines().empty()) << Debug::Lines().front().text;

  // The process id keeps test runs that go on at the same time out of each other's directory.
  const fs::path broken = fs::temp_directory_path() / ("stuntbike-myxml-" + std::to_string(::getpid()));
  fs::create_directories(broken / "text");
  // The root element is left open, which makes the document malformed. The temporary stream closes
  // at the end of this statement, so the text is on disk before the scene loads.
  std::ofstream(broken / "text" / "myxml.xml") << "<savedata><a>1</a>";
  const fs::path before = Resources::assetDir();
  Resources::setAssetDir(broken);
  loadScene(R"({"objects": [{"name": "s", "components": [{"type": "savedata"}]}]})");
  frames(1);
  // The asset directory is global to the process, so it is put back before the check. The log line
  // can still be compared, since only the path's text is needed once the files are gone.
  Resources::setAssetDir(before);
  fs::remove_all(broken);
  EXPECT_TRUE(logged("savedata: " + (broken / "text" / "myxml.xml").string() + ": "));
}

}  // namespace
}  // namespace gametest
