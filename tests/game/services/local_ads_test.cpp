// The local ad networks a desktop player sees: house-ad cards over the game that
// load after a delay, sometimes without a fill (repeatably for a seed), close with
// a tap, a click or Escape once a moment has passed, and keep that press from the
// game beneath.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/gui.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/screen_image.h"
#include "game/game_test_fixture.h"
#include "game/services/ad_overlay.h"

namespace gametest {
namespace {

using namespace engine;

// Counts what the game beneath a card would see: presses, keys and GUI button clicks.
class Poller : public Behaviour {
 public:
  int presses = 0, escapes = 0, clicks = 0;
  void Update() override {
    presses += Input::pointerDown() || Input::touchCount() > 0;
    escapes += Input::GetKeyDown("Escape");
  }
  void OnGUI() override { clicks += GUI::Button(Rect{0, 0, 1280, 720}, "under the card"); }
};

class LocalAds : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ads::install(ads::makeLocalServices({0.5f, 1.0f, 1.0f}));
    ads::setCardsOn(true);
  }
  /// A menu with the facade already loaded and a more-games button under where the card goes.
  GameConfigs* menuWithLoadedAds() {
    loadNamed("Startup");
    advance(2.5);  // 0.2 s to ask, at most 1 s to load
    GameObject* btn = GameObject::Create("btn");
    btn->transform()->setLocalScale({0, 0, 0});
    btn->transform()->setPosition({0, 0, 100});  // over every image of the menu
    auto* img = btn->AddComponent<ScreenImage>();
    img->pixelInset = Rect{0, 0, 1280, 720};
    btn->AddComponent("moregamesBtn");
    frames(1);
    return GameConfigs::mee.get();
  }
};

TEST_F(LocalAds, AnInterstitialCardTakesThePressesUntilItCanBeClosed) {
  GameConfigs* g = menuWithLoadedAds();
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(ads::services().networkA->isLoaded());
  g->ShowAd("menu");
  ASSERT_TRUE(AdOverlay::showing());
  ScreenImage* card = ScreenImage::TopmostAt({640, 360});
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->gameObject()->name, "AdOverlay");
  ASSERT_TRUE(card->texture);
  EXPECT_EQ(card->texture->name, "ads/interstitial");
  EXPECT_EQ(Time::timeScale(), 0) << "the game waits under the card";

  tapAt({1000, 600});  // too early: taken by the card, which stays
  EXPECT_TRUE(AdOverlay::showing());
  advance(1);
  tapAt({1000, 600});
  EXPECT_FALSE(AdOverlay::showing());
  EXPECT_FALSE(logged("openMoregames")) << "no press reached the button beneath the card";
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(ads::services().networkA->isLoaded()) << "shown once, it needs a new request";
  tapAt({1000, 600});
  EXPECT_TRUE(logged("openMoregames")) << "with the card gone the button answers again";
}

TEST_F(LocalAds, BlocksInputForTheWholeFrameOfTheClosingPress) {
  GameConfigs* g = menuWithLoadedAds();
  ASSERT_NE(g, nullptr);
  g->ShowAd("menu");
  advance(1.1);
  EXPECT_TRUE(AdOverlay::blocksInput());
  state().input.touchDown(0, {1000, 600});
  frames(1);
  EXPECT_FALSE(AdOverlay::showing());
  EXPECT_TRUE(AdOverlay::blocksInput()) << "screens polling the pointer this frame must ignore it";
  state().input.touchUp(0);
  frames(1);
  EXPECT_FALSE(AdOverlay::blocksInput());
}

TEST_F(LocalAds, NothingBeneathTheCardSeesItsInputNotEvenTheClosingPress) {
  GameConfigs* g = menuWithLoadedAds();
  ASSERT_NE(g, nullptr);
  auto* poller = GameObject::Create("poller")->AddComponent<Poller>();
  g->ShowAd("menu");
  ASSERT_TRUE(AdOverlay::showing());
  tapAt({640, 360});   // too early to close
  pressKey("Escape");  // too early too
  advance(1.1);
  tapAt({640, 360});  // closes the card
  EXPECT_FALSE(AdOverlay::showing());
  EXPECT_EQ(poller->presses, 0);
  EXPECT_EQ(poller->escapes, 0);
  EXPECT_EQ(poller->clicks, 0);
  tapAt({640, 360});  // the card is gone: the game hears it
  EXPECT_GT(poller->presses, 0);
  EXPECT_EQ(poller->clicks, 1);
}

TEST_F(LocalAds, EscapeClosesTheCardAndNetworkCReportsImpressionAndClose) {
  GameConfigs* g = menuWithLoadedAds();
  ASSERT_NE(g, nullptr);
  ASSERT_TRUE(g->isLoaded);
  g->ShowInterstitialC();
  ASSERT_TRUE(AdOverlay::showing());
  EXPECT_TRUE(logged("Interstitial ad logged impression."));
  advance(1.1);
  pressKey("Escape");
  EXPECT_FALSE(AdOverlay::showing());
  EXPECT_TRUE(logged("Interstitial ad did close."));
  EXPECT_TRUE(g->didClose);
}

TEST_F(LocalAds, EnterAndTheGamepadsAOrBCloseTheCardToo) {
  for (const char* key : {"Return", "GamepadA", "GamepadB"}) {
    SCOPED_TRACE(key);
    AdOverlay* card = AdOverlay::get();
    ASSERT_TRUE(card->show(AdOverlay::Card::Interstitial, {}));
    advance(card->interstitialCloseDelay + 0.1);
    pressKey(key);
    EXPECT_FALSE(AdOverlay::showing());
  }
}

TEST_F(LocalAds, PlayFreeOnTheCardIsAClickThatOpensTheMakersPage) {
  std::vector<std::string> opened;
  Application::setUrlHandler([&](const std::string& u) { opened.push_back(u); });
  GameConfigs* g = menuWithLoadedAds();
  ASSERT_NE(g, nullptr);
  ads::services().networkA->requestInterstitial("x");  // keep A out of the way
  g->ShowInterstitialC();
  ASSERT_TRUE(AdOverlay::showing());
  advance(1.1);
  tapAt({250, 160});  // the PLAY FREE button
  Application::setUrlHandler(nullptr);
  EXPECT_FALSE(AdOverlay::showing());
  EXPECT_TRUE(logged("Interstitial ad clicked."));
  EXPECT_EQ(opened, (std::vector<std::string>{Settings::GetString("developer.pageUrl")}));
}

TEST_F(LocalAds, TheVideoCardPlaysItsLengthBeforeItCanBeClosed) {
  loadNamed("Startup");
  advance(1.5);
  GameConfigs* g = GameConfigs::mee.get();
  ASSERT_NE(g, nullptr);
  g->ShowVideoAdNow();
  for (int i = 0; i < 120 && !AdOverlay::showing(); ++i) frames(1);  // the video loads within a second
  ASSERT_TRUE(AdOverlay::showing());
  EXPECT_EQ(ScreenImage::TopmostAt({640, 360})->texture->name, "ads/video_card");
  advance(2);
  tapAt({1000, 600});
  EXPECT_TRUE(AdOverlay::showing()) << "3 s of video first";
  advance(1);
  tapAt({1000, 600});
  EXPECT_FALSE(AdOverlay::showing());
  EXPECT_FALSE(ads::services().video->isReady("video")) << "the next video is loading";
  advance(1.5);
  EXPECT_TRUE(ads::services().video->isReady("video"));
}

TEST_F(LocalAds, LoadsTakeTimeSometimesFailAndRepeatForTheSameSeed) {
  auto run = [&](uint64_t seed) {
    Random::InitState(seed);
    ads::install(ads::makeLocalServices({0.6f, 2.5f, 0.5f}));
    auto a = ads::services().networkA;
    std::string pattern;
    for (int i = 0; i < 12; ++i) {
      a->requestInterstitial("unit");
      frames(1);
      pattern += a->isLoaded() ? 'L' : '.';  // never at once
      advance(2.6);
      pattern += a->isLoaded() ? 'L' : '-';
    }
    return pattern;
  };
  const std::string first = run(42);
  EXPECT_EQ(first, run(42));
  EXPECT_NE(first.find('-'), std::string::npos) << "some loads bring no ad: " << first;
  EXPECT_NE(first.find('L'), std::string::npos) << "some do: " << first;
  for (size_t i = 0; i < first.size(); i += 2) EXPECT_EQ(first[i], '.') << first;
}

TEST_F(LocalAds, CardsAreOffByDefault) {
  ads::resetRun();
  EXPECT_FALSE(ads::cardsOn()) << "the shipped setting \"ads.enabled\" is off";
  ASSERT_TRUE(Settings::Override("ads.enabled=true").ok());
  EXPECT_TRUE(ads::cardsOn());
  ads::setCardsOn(false);
  EXPECT_FALSE(ads::cardsOn()) << "the player's choice wins over the setting";
}

// Off, every place still asks the facade, which answers as networks with nothing to show: no card,
// and no video routine left waiting (one that waited would show a card once cards are on again).
TEST_F(LocalAds, WithCardsOffNothingShowsNotEvenWhatLoadedBefore) {
  GameConfigs* g = menuWithLoadedAds();
  ASSERT_NE(g, nullptr);
  ads::setCardsOn(false);
  for (const char* p : {"menu", "levelfail", "pause", "levelselection", "busselection"}) {
    g->ShowAd(p);
    frames(1);
    EXPECT_FALSE(AdOverlay::showing()) << p;
  }
  g->ShowVideoAdNow();
  advance(8);
  EXPECT_FALSE(AdOverlay::showing());
  EXPECT_GT(linesWith("Interstitial ad failed to load with error: No fill"), 0)
      << "network C's loads come back without a fill";
  ads::setCardsOn(true);
  advance(8);
  EXPECT_FALSE(AdOverlay::showing()) << "no routine was left waiting to show a video";
  g->ShowAd("menu");
  frames(1);
  EXPECT_TRUE(AdOverlay::showing()) << "on again, the networks fill again";
}

}  // namespace
}  // namespace gametest
