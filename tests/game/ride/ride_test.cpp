// The ride on the shipped level: buttons, help screen, timer, crash and finish.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio_source.h"
#include "engine/collider.h"
#include "engine/input.h"
#include "engine/player_prefs.h"
#include "engine/time.h"
#include "game/ride/destination_check.h"
#include "game/state/game_enums.h"
#include "ride_fixture.h"

namespace ridetest {
namespace {

// Loads the level whose first-time help card opens by itself, then checks that game time, sound
// and the pause flag are held together and all let go by one tap.
TEST_F(RideTest, FirstHelpScreenStopsTimeAndSoundAndClosesOnATap) {
  loadLevel("TraxLevel-1");
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(camer::gamePause);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  float t0 = Time::time();
  frames(30);
  // Exact float equality is meant here: at a time scale of zero the thirty frames must add nothing
  // at all to the clock.
  EXPECT_EQ(Time::time(), t0) << "game time stands still behind the help screen";
  closeHelp();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(camer::gamePause);
  EXPECT_TRUE(camer::helpDisplayed);
  EXPECT_EQ(GameObject::Find("helpScreen"), nullptr);
  // The time scale and the flags must already hold when the tap returns; the volume is given one
  // more frame before it is checked.
  frames(1);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
}

// Each finger has its own touch id, so lifting finger 2 must clear only the lean flag while finger
// 1 keeps the throttle.
TEST_F(RideTest, TwoFingersHoldTwoFlagsAndASlidingFingerLetsGo) {
  loadLevel("TraxLevel-1");
  closeHelp();
  Motorcycle_Controller* m = bike();
  ASSERT_NE(m, nullptr);
  state().input.touchDown(1, centre("Acceleration"));
  state().input.touchDown(2, centre("tiltleft"));
  frames(1);
  EXPECT_TRUE(RideProbe::accelerate(*m));
  EXPECT_TRUE(RideProbe::left(*m));
  EXPECT_FALSE(RideProbe::brake(*m));
  state().input.touchUp(2);
  frames(1);
  EXPECT_TRUE(RideProbe::accelerate(*m));
  EXPECT_FALSE(RideProbe::left(*m)) << "cleared in the frame the finger leaves";
  // The finger moves without lifting, so the flag has to follow where the touch is now and not
  // where it first landed.
  state().input.touchMove(1, {640, 600});
  frames(1);
  EXPECT_FALSE(RideProbe::accelerate(*m)) << "the touch is live but off the button";
}

TEST_F(RideTest, KeysSetTheSameFlagsOnlyWhileControllable) {
  loadLevel("TraxLevel-1");
  closeHelp();
  Motorcycle_Controller* m = bike();
  state().input.keyDown("Down");
  state().input.keyDown("Right");
  frames(1);
  EXPECT_TRUE(RideProbe::brake(*m));
  EXPECT_TRUE(RideProbe::right(*m));
  Motorcycle_Controller::isControllable = false;
  // The key is let go only after control is taken away. A brake flag that still reads true shows
  // the flags are frozen at their last values, neither cleared nor updated.
  state().input.keyUp("Down");
  frames(1);
  EXPECT_TRUE(RideProbe::brake(*m)) << "an uncontrollable bike reads nothing";
}

// One ride time in seconds and the mm:ss text the clock must show for it.
struct TimerCase {
  double seconds;
  const char* label;
};
class RideTimer : public RideTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(RideTimer, LabelShowsWholeSecondsTaken) {
  loadLevel("TraxLevel-2");  // no help screen: the clock runs from the start
  // The clock really runs up to the target in steps of 1/50 s; the 1e-4 margin in the loop keeps
  // float rounding from costing an extra step.
  camer::startTime = Time::time();
  float target = Time::time() + static_cast<float>(GetParam().seconds);
  while (Time::time() < target - 1e-4f) frames(1, 1.0 / 50.0);
  // Moves the start back from the present moment so that the time taken is the case's value
  // without the error of the summed steps. The tiny frame after it redraws the label while adding
  // next to nothing.
  camer::startTime = Time::time() - static_cast<float>(GetParam().seconds);
  frames(1, 1e-6);
  EXPECT_EQ(lastLabel(), GetParam().label);
}

// 75.4 s is one minute and 15.4 s, shown as 01:15. 0.6 s would round up to 00:01, so 00:00 proves
// that fractions are cut off.
INSTANTIATE_TEST_SUITE_P(Ride, RideTimer,
                         ::testing::Values(TimerCase{75.4, "01:15"}, TimerCase{0.6, "00:00"}));

// Black digits alone vanish on a night sky: the clock carries a light outline on day and night levels.
TEST_F(RideTest, TheClockIsOutlinedToReadOnAnySky) {
  for (const char* level : {"TraxLevel-2", "TraxLevel-6"}) {
    SCOPED_TRACE(level);
    loadLevel(level);
    frames(2);
    // Finds the clock by its shape, five characters with a colon in the middle such as 01:15. The
    // pointer refers into the draw list, so run no frame before the checks below.
    const GuiDrawCommand* clock = nullptr;
    for (const GuiDrawCommand& c : state().gui.drawList())
      if (c.kind == GuiDrawCommand::Label && c.text.size() == 5 && c.text[2] == ':') clock = &c;
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->style.textColor, Color::black());
    EXPECT_GE(clock->style.outlineWidth, 1);
    const Color o = clock->style.outlineColor;
    // Weighs the channels by how bright they look, green most: white gives 1.0 and passes, pure
    // green gives about 0.72 and fails.
    EXPECT_GT(0.2126f * o.r + 0.7152f * o.g + 0.0722f * o.b, 0.8f) << "a light outline around dark digits";
    EXPECT_GT(o.a, 0.5f);
  }
}

// Calls the trigger handler directly, so the result does not depend on riding the bike into
// anything.
TEST_F(RideTest, BodyContactCrashesOnceAndShowsTryAgainTwoSecondsLater) {
  loadLevel("TraxLevel-2");
  GameObject* rider = GameObject::Find("BodyTrigger");
  ASSERT_NE(rider, nullptr);
  auto* trigger = rider->GetComponent<BodyTriggerCs>();
  Collider* head = GameObject::Find("Head001")->GetComponent<Collider>();
  trigger->OnTriggerEnter(head);
  EXPECT_FALSE(Motorcycle_Controller::crash) << "the rider's own head is no crash";
  Collider* ground = GameObject::Find("track")->GetComponent<Collider>();
  trigger->OnTriggerEnter(ground);
  // The second contact stands for a body that goes on touching the ground; it must not upset the
  // crash already under way.
  trigger->OnTriggerEnter(ground);
  EXPECT_TRUE(Motorcycle_Controller::crash);
  EXPECT_EQ(trigger->IsInvoking("ShoTryAgain"), true);
  // The contact itself sets crash and schedules the popup; crashed, the loss of control and the
  // camera's new target are checked after a frame has run.
  frames(1);
  EXPECT_TRUE(Motorcycle_Controller::crashed);
  EXPECT_FALSE(Motorcycle_Controller::isControllable);
  EXPECT_EQ(GameObject::Find("hips")->transform(), camer::mee->player.get()) << "the camera follows the hips";
  // Brackets the two-second delay: just over 1.9 s after the contact there is no popup yet, and at
  // about 2.1 s there is.
  advance(1.9);
  EXPECT_EQ(GameObject::Find("TryAgainScreen"), nullptr);
  advance(0.2);
  EXPECT_NE(GameObject::Find("TryAgainScreen"), nullptr);
  EXPECT_TRUE(TryAgainPop::showingTryAgain);
  advance(3);
  EXPECT_EQ(Debug::Count("camer: no audio source to play the level sounds"), 0);
}

TEST_F(RideTest, RetryStartsTwoUnitsAboveTheLastSavePoint) {
  // Both flags are set before the load because the bike is placed as the level starts. With both
  // set, the later save point must win.
  camer::savePoint1 = camer::savePoint2 = true;
  loadLevel("TraxLevel-2");
  Vector3 sp = GameObject::Find("SavePoint2")->transform()->position();
  Vector3 root = GameObject::Find("Playerbike1")->transform()->position();
  EXPECT_FLOAT_EQ(root.x, sp.x);
  EXPECT_NEAR(root.y, sp.y + 2, 1e-4);
}

TEST_F(RideTest, LevelFifteenFinishLoadsGameWinWithTheTime) {
  loadLevel("TraxLevel-15");
  Collider* line = GameObject::Find("finishLine")->GetComponent<Collider>();
  GameObject* wheel = GameObject::Find("front wheel");
  line->gameObject()->GetComponent<destinationCheck>()->OnTriggerEnter(wheel->GetComponent<Collider>());
  // Brackets a delay of one second: still in the level after 0.9 s, in the results scene after 1.1
  // s.
  advance(0.9);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "TraxLevel-15");
  advance(0.2);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "gameWin");
  EXPECT_LE(destinationCheck::totalSeconds, 0);
}

TEST_F(RideTest, FinishingALevelUnlocksTheNextOneButNeverLowersTheCount) {
  struct Case {
    int savedBefore;
    const char* level;
    int savedAfter;
  };
  // Finishing level 1 raises the count from 1 to 2, and level 14 raises it from 14 to 15.
  // Finishing level 2 with 5 already unlocked must leave 5, not drop to 3.
  const Case cases[] = {{1, "TraxLevel-1", 2}, {5, "TraxLevel-2", 5}, {14, "TraxLevel-14", 15}};
  for (const Case& c : cases) {
    PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, c.savedBefore);
    loadLevel(c.level);
    Time::setTimeScale(1);  // past level 1's help screen
    Collider* line = GameObject::Find("finishLine")->GetComponent<Collider>();
    line->gameObject()->GetComponent<destinationCheck>()->OnTriggerEnter(
        GameObject::Find("rear wheel")->GetComponent<Collider>());
    advance(1.2);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "LevelComplete") << c.level;
    // The saved count is read only after LevelComplete has run a frame.
    frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnums::TotalUnlockedLevs), c.savedAfter) << c.level;
  }
}

// The body in the finish volume: a tap rides on to the next scene of the list, from
// its start; after the last level that is the final results screen.
TEST_F(RideTest, AFinishVolumeTapRidesOnFromTheNextScenesStart) {
  struct Case {
    const char* level;
    const char* next;
  };
  for (Case c : {Case{"TraxLevel-2", "TraxLevel-3"}, Case{"TraxLevel-15", "gameWin"}}) {
    SCOPED_TRACE(c.level);
    loadLevel(c.level);
    auto* trigger = GameObject::Find("BodyTrigger")->GetComponent<BodyTriggerCs>();
    trigger->OnTriggerEnter(GameObject::Find("finishVolume")->GetComponent<Collider>());
    EXPECT_TRUE(BodyTriggerCs::finish);
    // Set after the load, since setting them earlier would move this level's own start. The next
    // scene must begin with both cleared, or its bike would start at a save point never reached
    // there.
    camer::savePoint1 = camer::savePoint2 = true;  // this level's save points were passed
    state().input.keyDown("Space");
    frames(1);
    state().input.keyUp("Space");
    EXPECT_EQ(SceneManager::GetActiveScene().name, c.next);
    EXPECT_FALSE(camer::savePoint1);
    EXPECT_FALSE(camer::savePoint2);
  }
}

}  // namespace
// Level 2's pulsing throttle hint stays on its button at any screen shape (a fixed-size hint ran off a
// 4:3 screen's edge).
class ThrottleHintTest : public RideTest, public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // The base options are filled in first and only the size is replaced, so the level is loaded at
  // the tested screen shape.
  void configure(EngineOptions& o) override {
    RideTest::configure(o);
    o.width = GetParam().first;
    o.height = GetParam().second;
  }
};

TEST_P(ThrottleHintTest, PulsesInsideTheThrottleButton) {
  loadLevel("TraxLevel-2");
  // A missing object is reported by name and yields an empty rectangle, so the test fails without
  // following a null pointer.
  auto rectOf = [](const char* name) {
    GameObject* go = GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    return go ? go->GetComponent<ScreenImage>()->screenRect() : Rect{};
  };
  // Samples the pulse at eight moments, 30 frames apart, because a single look could catch the
  // hint at a harmless size.
  for (int step = 0; step < 8; ++step) {
    const Rect hint = rectOf("throttle hint"), button = rectOf("Acceleration");
    const Vector2 offset = hint.center() - button.center();
    // The pulse grows and shrinks the hint about its own anchor: it may stand a little off the
    // button's centre, never beside the button.
    EXPECT_LT(std::abs(offset.x), button.width * 0.25f) << "at " << Time::time() << " s";
    EXPECT_LT(std::abs(offset.y), button.height * 0.25f) << "at " << Time::time() << " s";
    EXPECT_LE(hint.xMax(), static_cast<float>(GetParam().first)) << "at " << Time::time() << " s";
    // Takes the size without its sign, since a negative width would otherwise pass however large
    // it was.
    EXPECT_LE(std::abs(hint.width), button.width * 1.25f) << "at " << Time::time() << " s";
    frames(30);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ThrottleHintTest,
                         testing::Values(std::pair{1280, 720}, std::pair{1024, 768}, std::pair{960, 720}),
                         [](const auto& info) {
                           // Names each case by its size, such as 1280x720; test names may hold
                           // only letters, digits and underscores.
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace ridetest
