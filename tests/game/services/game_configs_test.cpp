// The ads facade: start-up (networks, "isFirstTime", the menu after 1 s), the
// placement rows with each readiness combination, the waiting video routines and
// network C's callbacks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/routine.h"
#include "game/game_test_fixture.h"

namespace gametest {
namespace {

using namespace engine;

// Fixture for the facade tests. started() runs the start-up to its end and zeroCounts() then sets
// a baseline, so that the numbers a test reads afterwards come from its own calls and not from the
// requests made at start-up.
class Facade : public GameTest {
 protected:
  /// The start-up scene, run past its first second: the facade has asked every network and moved to the menu.
  GameConfigs* started() {
    // The start-up requests go out about 0.2 s in and the menu loads at 1 s, so 1.1 s lies past
    // both. The checks here are EXPECT because GoogleTest's ASSERT macros need a function
    // returning void; a null facade can therefore be returned, and callers assert on it first.
    loadNamed("Startup");
    advance(1.1);
    EXPECT_EQ(scene(), "MenuNew");
    GameConfigs* g = GameConfigs::mee.get();
    EXPECT_NE(g, nullptr);
    return g;
  }
  // Network C has no counter to reset: its interstitials stay in the list, where last() still has
  // to find the one made at start-up, and only the list's size is remembered. The show counters
  // are left alone, so a show during start-up would fail the placement rows.
  void zeroCounts() {
    fakes->a->requests = 0;
    fakes->b->loads = fakes->b->showCalls = 0;
    madeBefore = fakes->c->made.size();
  }
  // Meaningful only after zeroCounts(). With one interstitial made at start-up and one reload
  // since, this gives 2 - 1 = 1.
  int newInterstitials() const { return static_cast<int>(fakes->c->made.size() - madeBefore); }
  size_t madeBefore = 0;
};

TEST_F(Facade, StartsTheNetworksRequestsEachOnceAndLoadsTheMenuAfterOneSecond) {
  loadNamed("Startup");
  GameConfigs* g = GameConfigs::mee.get();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(fakes->c->initialized);
  EXPECT_EQ(fakes->b->appKey, Settings::GetString("ads.networkB.appKey"));
  EXPECT_EQ(fakes->b->units, (std::vector<std::string>{"interstitial"}));
  frames(1);
  EXPECT_EQ(fakes->b->validations, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("isFirstTime"), 1);
  // One frame and 0.15 s end just short of the requests, and the next 0.1 s carries the clock past
  // them, so the two checks on network A bracket the moment it is asked.
  advance(0.15);
  EXPECT_EQ(fakes->a->requests, 0);
  advance(0.1);
  EXPECT_EQ(fakes->a->requests, 1);
  EXPECT_EQ(fakes->a->lastUnit, Settings::GetString("ads.networkA.interstitialUnitId"));
  EXPECT_EQ(fakes->b->loads, 1);
  ASSERT_EQ(fakes->c->made.size(), 1u);
  EXPECT_EQ(fakes->c->last()->placement, Settings::GetString("ads.networkC.placementId"));
  EXPECT_EQ(fakes->c->last()->owner, g->gameObject());
  EXPECT_EQ(fakes->c->last()->loads, 1);
  EXPECT_EQ(scene(), "Startup");
  // The steps now add up to 1.05 s and a frame, just over the second after which the menu loads.
  advance(0.8);
  EXPECT_EQ(scene(), "MenuNew");
  EXPECT_EQ(GameConfigs::mee.get(), g) << "the facade survives the load";
  EXPECT_EQ(g->placementId, "video");
}

TEST_F(Facade, IsFirstTimeIsWrittenOnlyWhenAbsent) {
  // 7 is a value the start-up would not write itself (it writes 1), so an overwrite would show. It
  // has to be stored before the scene loads.
  PlayerPrefs::SetInt("isFirstTime", 7);
  loadNamed("Startup");
  frames(1);
  EXPECT_EQ(PlayerPrefs::GetInt("isFirstTime"), 7);
}

// None and VideoRoutine both put nothing on screen at once; they differ in that VideoRoutine
// leaves one coroutine waiting for a video.
enum class Shown { None, A, B, C, Video, VideoRoutine };

struct Row {
  const char* placement;
  bool a, b, c, video;  // readiness of each network when ShowAd runs
  Shown shown;
  int aRequests, bLoads, cNew;  // follow-ups: A after 2.5 s, B and C after 0.3 s
  // Counts attempts, not shows: in the last "busselection" row network B is not ready, so it is
  // called once and shows nothing.
  int bShowCalls = -1;          // -1: not checked
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Row's namespace. A
// failing row then reads like "menu A1 B0 C0 V1" instead of raw bytes.
void PrintTo(const Row& r, std::ostream* os) {
  *os << r.placement << " A" << r.a << " B" << r.b << " C" << r.c << " V" << r.video;
}

class Placement : public Facade, public ::testing::WithParamInterface<Row> {};

TEST_P(Placement, ShowsByPriorityAndSchedulesItsReloads) {
  const Row& r = GetParam();
  GameConfigs* g = started();
  ASSERT_NE(g, nullptr);
  zeroCounts();
  fakes->a->loaded = r.a;
  fakes->b->ready = r.b;
  // Readiness of network C goes through its load callback, because the facade keeps its own
  // isLoaded flag; the other networks are asked directly.
  if (r.c) fakes->c->last()->finishLoad();
  fakes->video->ready = r.video;
  // Taken before ShowAd, since last() moves on to the successor once the reload has made one.
  FakeInterstitialC* c = fakes->c->last();

  g->ShowAd(r.placement);

  EXPECT_EQ(fakes->a->shows, r.shown == Shown::A ? 1 : 0);
  EXPECT_EQ(fakes->b->shows, r.shown == Shown::B ? 1 : 0);
  EXPECT_EQ(c->shows, r.shown == Shown::C ? 1 : 0);
  EXPECT_EQ(fakes->video->shows, r.shown == Shown::Video ? 1 : 0);
  // A video that is ready leaves no routine behind; one still waited for leaves exactly one.
  EXPECT_EQ(RunningCoroutines(g), r.shown == Shown::VideoRoutine ? 1 : 0);
  if (r.shown == Shown::C) {
    EXPECT_FALSE(g->isLoaded) << "a shown interstitial is not shown again";
  }
  if (r.bShowCalls >= 0) {
    EXPECT_EQ(fakes->b->showCalls, r.bShowCalls);
  }

  advance(0.25);
  // None of the three counts can be negative after zeroCounts(), so a sum of 0 means each is 0.
  EXPECT_EQ(fakes->b->loads + newInterstitials() + fakes->a->requests, 0) << "nothing before 0.3 s";
  advance(0.1);
  EXPECT_EQ(fakes->b->loads, r.bLoads);
  EXPECT_EQ(newInterstitials(), r.cNew);
  EXPECT_EQ(fakes->a->requests, 0) << "network A waits 2.5 s";
  // 0.25 + 0.1 + 2.3 = 2.65 s since ShowAd, just past network A's 2.5 s.
  advance(2.3);
  EXPECT_EQ(fakes->a->requests, r.aRequests);
  EXPECT_EQ(scene(), "MenuNew") << "ShowAd never holds up the caller";
}

// The order tried is A, C, B, video for the menu row; B, video, C for "levelselection" and
// "pause"; video, C, B for "busselection". A network reloads if the search got as far as it,
// whether it was shown or found not ready. In the "levelfail" row A is not ready and C is shown,
// so A and C reload (1 and 1) while B, never reached, does not (0).
INSTANTIATE_TEST_SUITE_P(Rows, Placement,
                         ::testing::Values(
                             // "menu" row, and every placement that follows it.
                             Row{"menu", true, true, true, true, Shown::A, 1, 0, 0},
                             Row{"levelfail", false, true, true, true, Shown::C, 1, 0, 1},
                             Row{"levelcomplete", false, true, false, true, Shown::B, 1, 1, 1},
                             Row{"levelcomplete", false, false, false, false, Shown::VideoRoutine, 1, 1, 1},
                             Row{"menu", false, false, false, true, Shown::Video, 1, 1, 1},
                             Row{"other", true, false, false, false, Shown::A, 1, 0, 0},
                             Row{"other", false, false, false, false, Shown::VideoRoutine, 1, 1, 1},
                             Row{"Pause", true, true, false, false, Shown::A, 1, 0,
                                 0},  // compared with case: the menu row
                             // "levelselection" and "pause".
                             Row{"levelselection", true, true, true, true, Shown::B, 0, 1, 0},
                             Row{"pause", true, false, true, true, Shown::Video, 0, 1, 0},
                             Row{"pause", true, false, true, false, Shown::C, 0, 1, 1},
                             Row{"levelselection", true, false, false, false, Shown::None, 0, 1, 1},
                             // "busselection".
                             Row{"busselection", true, true, true, true, Shown::Video, 0, 0, 0},
                             Row{"busselection", true, true, true, false, Shown::C, 0, 0, 1},
                             Row{"busselection", true, true, false, false, Shown::B, 0, 1, 1, 1},
                             Row{"busselection", true, false, false, false, Shown::None, 0, 1, 1, 1}));

TEST_F(Facade, EveryVideoCallWaitsOnItsOwnAndShowsOnceTheVideoIsReady) {
  GameConfigs* g = started();
  ASSERT_NE(g, nullptr);
  g->ShowVideoAdNow();
  g->ShowVideoAdNow();
  g->ShowVideoAd();
  EXPECT_EQ(RunningCoroutines(g), 3);
  advance(2);
  EXPECT_EQ(fakes->video->shows, 0);
  EXPECT_EQ(fakes->video->askedPlacement, "video");
  const int asked = fakes->video->readyQuestions;
  advance(1);
  // Three routines asking four times a second make 12 questions; the tolerance of 3 allows each
  // routine one more or one fewer at the edges of the second.
  EXPECT_NEAR(fakes->video->readyQuestions - asked, 3 * 4, 3) << "each asks every 0.25 s";
  fakes->video->ready = true;
  advance(0.3);
  EXPECT_EQ(fakes->video->shows, 3);
  EXPECT_EQ(RunningCoroutines(g), 0);
}

TEST_F(Facade, AVideoWhoseContentIsNotShowableEndsTheRoutineWithoutShowing) {
  GameConfigs* g = started();
  ASSERT_NE(g, nullptr);
  fakes->video->ready = true;
  fakes->video->showable = false;
  // The video is ready before the call, so the routine runs to its end inside it: no frame passes
  // before the checks.
  g->ShowVideoAd();
  EXPECT_EQ(fakes->video->shows, 0);
  EXPECT_EQ(RunningCoroutines(g), 0);
}

TEST_F(Facade, WaitingVideosStandStillWhileTheGameIsPaused) {
  GameConfigs* g = started();
  ASSERT_NE(g, nullptr);
  g->ShowVideoAd();
  Time::setTimeScale(0);
  // Made ready only after the routine has begun to wait, so the stopped game clock is all that
  // holds the show back.
  fakes->video->ready = true;
  advance(1);
  EXPECT_EQ(fakes->video->shows, 0);
  Time::setTimeScale(1);
  advance(0.3);
  EXPECT_EQ(fakes->video->shows, 1);
}

TEST_F(Facade, NetworkCCallbacksSetTheFlagsAndLog) {
  GameConfigs* g = started();
  ASSERT_NE(g, nullptr);
  FakeInterstitialC* ad = fakes->c->last();
  ad->cb.failed("no fill");
  EXPECT_TRUE(logged("Interstitial ad failed to load with error: no fill"));
  EXPECT_FALSE(g->isLoaded);
  // Set by hand so that the load below can be seen to clear it. The flag decides what
  // activityDestroyed does: while it is false both messages are logged, and after closed() has set
  // it nothing is.
  g->didClose = true;
  ad->finishLoad();
  EXPECT_EQ(Debug::Count("Interstitial ad loaded."), 1);
  EXPECT_TRUE(g->isLoaded);
  EXPECT_FALSE(g->didClose);
  ad->cb.activityDestroyed();
  EXPECT_EQ(Debug::Count("Interstitial activity destroyed without being closed first."), 1);
  EXPECT_EQ(Debug::Count("Game should resume."), 1);
  g->ShowInterstitialC();
  EXPECT_EQ(ad->shows, 1);
  ad->cb.impression();
  ad->cb.clicked();
  EXPECT_EQ(Debug::Count("Interstitial ad logged impression."), 1);
  EXPECT_EQ(Debug::Count("Interstitial ad clicked."), 1);
  ad->cb.closed();
  EXPECT_EQ(Debug::Count("Interstitial ad did close."), 1);
  EXPECT_TRUE(g->didClose);
  EXPECT_TRUE(ad->disposed);
  ad->cb.activityDestroyed();
  EXPECT_EQ(Debug::Count("Game should resume."), 1) << "closed first: nothing to say";
}

TEST_F(Facade, AnInterstitialThatClosesAfterItsSuccessorWasMadeDisposesItselfNotTheSuccessor) {
  GameConfigs* g = started();
  ASSERT_NE(g, nullptr);
  fakes->c->last()->finishLoad();
  // A copy of the pointer, because last() will return the successor while the test still fires
  // callbacks on this one.
  auto shown = fakes->c->made.back();
  // Network B and the video are not ready here, which leaves C as the one to show.
  g->ShowAd("busselection");  // shows C, makes the next one 0.3 s later
  advance(0.35);
  ASSERT_NE(fakes->c->last(), shown.get());
  shown->cb.closed();
  EXPECT_TRUE(shown->disposed);
  EXPECT_FALSE(fakes->c->last()->disposed);
  EXPECT_EQ(g->interstitialAd.get(), fakes->c->last());
  // A late load report of the replaced interstitial does not make the facade think the new one loaded.
  shown->cb.loaded();
  // Showing the first interstitial cleared the flag and the successor has not finished loading, so
  // only the late report could have set it.
  EXPECT_FALSE(g->isLoaded);
}

TEST_F(Facade, ShowInterstitialCShowsOnlyALoadedInterstitial) {
  GameConfigs* g = started();
  ASSERT_NE(g, nullptr);
  g->ShowInterstitialC();
  EXPECT_EQ(fakes->c->last()->shows, 0);
  fakes->c->last()->finishLoad();
  g->ShowInterstitialC();
  // The first show cleared isLoaded, so this second call does nothing and the count stays at 1.
  g->ShowInterstitialC();
  EXPECT_EQ(fakes->c->last()->shows, 1);
}

TEST_F(Facade, DestroyingTheFacadeDisposesItsInterstitialAndSaysSo) {
  GameConfigs* g = started();
  ASSERT_NE(g, nullptr);
  // Fetched while the facade exists; the fake network's list still holds the interstitial after
  // the facade is gone, so it can be inspected then.
  FakeInterstitialC* ad = fakes->c->last();
  Destroy(g->gameObject());
  frames(1);
  EXPECT_TRUE(ad->disposed);
  EXPECT_EQ(Debug::Count("InterstitialAdTest was destroyed!"), 1);
  EXPECT_FALSE(GameConfigs::mee);
}

TEST_F(Facade, MoreGamesOpensTheDeveloperPageFromTheSettings) {
  std::vector<std::string> opened;
  Application::setUrlHandler([&](const std::string& u) { opened.push_back(u); });
  GameConfigs* g = started();
  ASSERT_NE(g, nullptr);
  g->ShowMoreGames();
  Application::setUrlHandler(nullptr);
  // Comparing the whole list also demands that the page was opened exactly once.
  EXPECT_EQ(opened, (std::vector<std::string>{Settings::GetString("developer.pageUrl")}));
}

TEST_F(Facade, VideoSetupInitialisesTheVideoNetworkOnceWithTheGameId) {
  loadNamed("Startup");
  frames(1);
  EXPECT_TRUE(fakes->video->initialized);
  EXPECT_EQ(fakes->video->gameId, Settings::GetString("ads.video.gameId"));
  EXPECT_FALSE(fakes->video->testMode);
  EXPECT_EQ(GSConfig::LB_1, Settings::GetString("playgames.leaderboardId"));
  EXPECT_EQ(GSConfig::ACH_5, Settings::GetString("playgames.achievement5Id"));
  EXPECT_FALSE(GSConfig::isSignG);
  // The handler is reached by its name as a string, so renaming the method would break this
  // without a compile error.
  obj("GameConfigs")->SendMessage("authenticationSucceededEvent", Value("ignored"));
  EXPECT_TRUE(GSConfig::isSignG);
}

}  // namespace
}  // namespace gametest
