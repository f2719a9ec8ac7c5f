// The prompt that offers a retry when the ride goes nowhere: when it shows, when it
// must not, and what answers it.

#include "game/ride/stuck_prompt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/rigidbody.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "game/ride/pause_screen.h"
#include "ride_fixture.h"

namespace ridetest {
namespace {

class StuckPromptTest : public RideTest {
 protected:
  StuckPrompt* prompt() {
    GameObject* cam = GameObject::Find("Main Camera");
    return cam ? cam->GetComponent<StuckPrompt>() : nullptr;
  }
  float bikeX() { return bike()->body->position().x; }
  // Rides off the start, then the bike is held where it is (as if wedged), so it makes no headway.
  void rideOffThenStop() {
    state().input.keyDown("Up");
    advance(1.1);
    state().input.keyUp("Up");
    holdBikeStill(true);
  }
  // The frame and wheels held where they are (or let go again).
  void holdBikeStill(bool held) {
    const int c = held ? RigidbodyConstraints::FreezeAll : RigidbodyConstraints::None;
    for (const Ref<Transform>& t : {bike()->frontWheel, bike()->rearWheel})
      t->gameObject()->GetComponent<Rigidbody>()->constraints = c;
    bike()->body->constraints = c;
  }
};

TEST_F(StuckPromptTest, ShowsAfterFiveSecondsWithoutHeadwayAndHidesWithHeadway) {
  loadLevel("TraxLevel-2");
  ASSERT_NE(prompt(), nullptr) << "every level carries the prompt";
  advance(8);
  EXPECT_FALSE(prompt()->showing()) << "waiting at the start is no dead end";
  rideOffThenStop();
  advance(4.8);
  EXPECT_FALSE(prompt()->showing());
  advance(0.4);
  ASSERT_TRUE(prompt()->showing());
  frames(1);
  EXPECT_EQ(lastLabel(), "STUCK? RETRY FROM THE START  R / A") << "no save point passed yet";
  // Headway again: the prompt goes.
  holdBikeStill(false);
  state().input.keyDown("Up");
  advance(4);
  EXPECT_FALSE(prompt()->showing());
}

// How the player answers: a key name, or "tap" for a press on the prompt itself.
struct Answer {
  const char* what;
};

class StuckPromptAnswers : public StuckPromptTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(StuckPromptAnswers, RetryFromTheLastSavePoint) {
  camer::savePoint1 = true;  // a retry starts at save point 1
  loadLevel("TraxLevel-2");
  const float saveX = GameObject::Find("SavePoint1")->transform()->position().x;
  rideOffThenStop();
  advance(6);
  ASSERT_TRUE(prompt()->showing());
  frames(1);
  EXPECT_EQ(lastLabel(), "STUCK? RETRY FROM THE SAVE POINT  R / A");
  const int loadsBefore = Debug::Count("StuckPrompt: no headway for 5 s; the retry is offered");
  const std::string what = GetParam().what;
  if (what == "tap") {
    const Rect r = prompt()->promptRect();
    tapAt({r.center().x, static_cast<float>(Screen::height()) - r.center().y});
  } else {
    pressKey(what);
  }
  frames(3);
  ASSERT_NE(prompt(), nullptr);
  EXPECT_FALSE(prompt()->showing()) << "the reloaded level starts with no prompt";
  EXPECT_NEAR(bikeX(), saveX, 0.5) << what;
  EXPECT_EQ(loadsBefore, 1);
  EXPECT_TRUE(camer::savePoint1) << "the flags survive the retry";
}

INSTANTIATE_TEST_SUITE_P(Ride, StuckPromptAnswers,
                         ::testing::Values(Answer{"R"}, Answer{"Return"}, Answer{"GamepadA"}, Answer{"tap"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(StuckPromptTest, NeverWhilePausedCrashedOrCarried) {
  loadLevel("TraxLevel-2");
  rideOffThenStop();
  advance(0.5);

  // Paused: the riding clock stands still with the game's.
  camer::mee->pausePressed();
  advance(10);
  EXPECT_FALSE(prompt()->showing()) << "paused";
  EXPECT_LT(prompt()->secondsWithoutHeadway(), 1.0f);
  camer::mee->pauseBg->gameObject()->GetComponent<pauseScreen>()->resume();

  // Carried: a moving piece under both wheels (the bike held still, so only the piece moves).
  const float wheelY = std::min(bike()->frontWheel->position().y, bike()->rearWheel->position().y);
  GameObject* carrier = GameObject::Create("test carrier");
  carrier->transform()->setPosition(
      {bikeX(), wheelY - 0.4f, 0});  // top just under the axles, above the track
  carrier->transform()->setLocalScale({6, 0.2f, 4});
  carrier->AddComponent<BoxCollider>();
  carrier->AddComponent<Rigidbody>()->isKinematic = true;
  for (int i = 0; i < 60 * 8; ++i) {
    carrier->transform()->setPosition(carrier->transform()->position() + Vector3{0, 0, 0.001f});
    frames(1);
  }
  EXPECT_FALSE(prompt()->showing()) << "carried by a moving piece";
  // The lift stops: now the bike is stuck on it.
  advance(5.5);
  EXPECT_TRUE(prompt()->showing()) << "a resting piece carries nothing";

  // Crashed: the try-again popup is the way on, and the prompt gives way to it.
  Motorcycle_Controller::crash = true;
  frames(1);
  EXPECT_FALSE(prompt()->showing()) << "crashed";
}

}  // namespace
}  // namespace ridetest
