// Tween requests on a running headless engine: kinds, defaults, "from" jumps,
// time 0, the conflict rule, completion calls, pausing and destroyed objects.

#include "engine/tween.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/mesh_renderer.h"
#include "engine/screen_image.h"
#include "engine/screen_text.h"
#include "engine/ui/ui_test_util.h"
#include "tween/tween_system.h"

namespace engine {
namespace {

using testing_ui::EngineFixture;
using testing_ui::MessageLog;

// Tests issue requests through Tween's static calls, advance the engine with run(seconds) or
// frame(), and then read the objects. Exact comparisons are used once a tween has ended, and
// tolerances while it is under way, since the value then depends on where the frames fall.
class TweenTest : public EngineFixture {
 protected:
  Vector3 pos(GameObject* go) { return go->transform()->position(); }
  // Dereferences the current system unchecked, so it needs the fixture's engine to be running. Its
  // size() covers the requests of all objects, while Tween::Count(go) covers one object's.
  TweenSystem& tweens() { return *TweenSystem::current(); }
};

TEST_F(TweenTest, MoveToBlendsOnlyTheNamedComponent) {
  GameObject* go = make("notice", {1, 2, 3});
  // Fields left out of the braces stay unset, and unset axes are not touched. Halfway through a
  // linear second, y is midway between 2 and 4.
  Tween::MoveTo(go, {.y = 4, .time = 1, .easetype = "linear"});
  run(0.5);
  EXPECT_NEAR(pos(go).y, 3, 1e-3);
  EXPECT_EQ(pos(go).x, 1);
  EXPECT_EQ(pos(go).z, 3);
  run(0.6);
  EXPECT_EQ(pos(go), Vector3(1, 4, 3));
  EXPECT_EQ(Tween::Count(go), 0);
}

TEST_F(TweenTest, DefaultsAreOneSecondEaseOutExpoWorld) {
  GameObject* parent = make("panel", {10, 0, 0});
  GameObject* go = make("btn");
  // Passing false keeps the local position, so the button starts at the parent's world x of 10.
  go->transform()->SetParent(parent->transform(), false);
  Tween::MoveTo(go, {.x = 20});  // world x: 10 → 20
  run(0.5);
  // easeOutExpo at half time is 1 - 2^-5 = 0.96875, so x is 10 + 9.6875 = 19.6875. A different
  // default duration or curve would miss this value.
  EXPECT_NEAR(pos(go).x, 10 + 10 * (1 - std::pow(2.0f, -5.0f)), 1e-3);
  run(0.55);
  EXPECT_FLOAT_EQ(pos(go).x, 20);
  // The target was a world position, so the local x is 20 less the parent's 10.
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 10);
}

TEST_F(TweenTest, LocalMoveAndWholePosition) {
  GameObject* parent = make("panel", {10, 0, 0});
  GameObject* go = make("btn");
  go->transform()->SetParent(parent->transform(), false);
  Tween::MoveTo(go, {.position = Vector3(1, 2, 3), .time = 0.2f, .isLocal = true});
  run(0.3);
  EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(pos(go), Vector3(11, 2, 3));
}

TEST_F(TweenTest, FromJumpsAtOnceEvenWithADelayThenReturns) {
  GameObject* go = make("menubtn", {0.5f, 0.3f, 0});
  // The position held at the call becomes the destination, and the given x the start; y and z stay
  // as they are. The move ends at 1.3 + 0.8 = 2.1 s, before the 2.25 s run in total below.
  Tween::MoveFrom(go, {.x = 5.1f, .time = 0.8f, .delay = 1.3f});
  EXPECT_EQ(pos(go), Vector3(5.1f, 0.3f, 0));  // before any frame
  run(1.25);
  EXPECT_EQ(pos(go).x, 5.1f);  // still waiting
  run(1.0);
  EXPECT_EQ(pos(go), Vector3(0.5f, 0.3f, 0));
}

TEST_F(TweenTest, ScaleNamesAxesAndKeepsTheOthers) {
  GameObject* go = make("title");
  go->transform()->setLocalScale({0, 0, 1});
  Tween::ScaleTo(go, {.x = -0.08f, .y = -0.04f, .time = 0.5f});
  run(0.6);
  EXPECT_EQ(go->transform()->localScale(), Vector3(-0.08f, -0.04f, 1));

  GameObject* strip = make("strip");
  strip->transform()->setLocalScale({2, 3, 4});
  Tween::ScaleFrom(strip, {.x = 0.01f, .time = 0.5f, .delay = 1.5f});
  // The jump happens at the call, before the 1.5 s delay, and leaves y and z alone.
  EXPECT_EQ(strip->transform()->localScale(), Vector3(0.01f, 3, 4));
  run(2.1);
  EXPECT_EQ(strip->transform()->localScale(), Vector3(2, 3, 4));
}

TEST_F(TweenTest, TimeZeroAppliesTheEndValueWhenTheRequestStarts) {
  GameObject* go = make("notice", {0.2f, 0.5f, 0});
  Tween::MoveTo(go, {.x = 0.8f, .time = 0});
  EXPECT_EQ(pos(go).x, 0.8f);  // no delay: it starts, and ends, when issued

  // With a delay, the end value waits for the start: x is unchanged at 0.45 s and set by 0.55 s.
  Tween::MoveTo(go, {.x = 0.4f, .time = 0, .delay = 0.5f});
  run(0.45);
  EXPECT_EQ(pos(go).x, 0.8f);
  run(0.1);
  EXPECT_EQ(pos(go).x, 0.4f);
}

TEST_F(TweenTest, FadeReachesImagesTextsAndMaterialsOfAllChildren) {
  GameObject* root = make("Ugbike");
  auto* img = root->AddComponent<ScreenImage>();
  GameObject* child = make("label");
  child->transform()->SetParent(root->transform());
  auto* text = child->AddComponent<ScreenText>();
  GameObject* hidden = make("hiddenModel");
  // A grandchild that is also inactive: the fade has to reach the whole subtree, not just direct
  // children or active objects.
  hidden->transform()->SetParent(child->transform());
  auto* mesh = hidden->AddComponent<MeshRenderer>();
  hidden->SetActive(false);
  img->color.a = 0;
  text->color.a = 1;

  Tween::FadeTo(root, {.alpha = 0.5f, .time = 0.8f, .delay = 0.7f, .easetype = "easeInOutBounce"});
  run(0.6);
  EXPECT_EQ(img->color.a, 0);  // waiting for its delay
  run(1.0);
  EXPECT_FLOAT_EQ(img->color.a, 0.5f);
  EXPECT_FLOAT_EQ(text->color.a, 0.5f);
  EXPECT_FLOAT_EQ(mesh->material.color.a, 0.5f);
}

TEST_F(TweenTest, FadeFromSetsAlphaAtOnceAndReturnsEachElementToItsOwn) {
  GameObject* root = make("box");
  auto* a = root->AddComponent<ScreenImage>();
  GameObject* child = make("inner");
  child->transform()->SetParent(root->transform());
  auto* b = child->AddComponent<ScreenImage>();
  a->color.a = 0.5f;
  b->color.a = 0.1f;
  // The elements start from different alphas, 0.5 and 0.1, so each one's own value has to be
  // remembered at the call; a single shared end value would fail below.
  Tween::FadeFrom(root, {.alpha = 0, .time = 0.5f, .delay = 1});
  EXPECT_EQ(a->color.a, 0);
  EXPECT_EQ(b->color.a, 0);
  run(1.6);
  EXPECT_FLOAT_EQ(a->color.a, 0.5f);
  EXPECT_FLOAT_EQ(b->color.a, 0.1f);
}

TEST_F(TweenTest, AlphaStaysInTheUnitRangeUnderOvershootingCurves) {
  GameObject* go = make("img");
  auto* img = go->AddComponent<ScreenImage>();
  img->color.a = 0.9f;
  // easeOutElastic goes above 1.3, so from 0.9 an unclamped alpha would reach about 0.9 + 0.1 ·
  // 1.3 = 1.03. The check runs after each frame because the overshoot is gone by the end.
  Tween::FadeTo(go, {.alpha = 1, .time = 1, .easetype = "easeOutElastic"});
  for (int i = 0; i < 60; ++i) {
    frame();
    ASSERT_LE(img->color.a, 1.0f);
    ASSERT_GE(img->color.a, 0.0f);
  }
}

// ---- the conflict rule ----

TEST_F(TweenTest, SameFamilyAndDirectionStopsTheOlderRequest) {
  GameObject* go = make("pulse");
  Tween::ScaleTo(go, {.x = 0, .y = 0, .z = 0, .time = 2});
  run(1);
  // Starts at once and replaces the running scale, so the count stays 1. Had the older request
  // lived on, it would have pulled the scale towards 0.
  Tween::ScaleTo(go, {.x = -0.02f, .y = -0.01f, .z = 0, .time = 2});
  EXPECT_EQ(Tween::Count(go), 1);
  run(2.1);
  EXPECT_EQ(go->transform()->localScale(), Vector3(-0.02f, -0.01f, 0));
}

TEST_F(TweenTest, IdenticalValuesDropTheStartingRequest) {
  GameObject* go = make("Lvlselectionstunt");
  auto* img = go->AddComponent<ScreenImage>();
  img->color.a = 0;
  go->AddComponent<MessageLog>();
  Tween::FadeTo(go, {.alpha = 0.5f, .time = 0.5f, .easetype = "linear"});
  Tween::FadeTo(go, {.alpha = 0.5f, .time = 0.8f, .delay = 0.4f, .easetype = "linear", .oncomplete = "done"});
  run(0.45);  // the second started at 0.4 s and was dropped: the first goes on
  EXPECT_EQ(Tween::Count(go), 1);
  // At 0.45 s the first fade has covered 0.9 of the way to 0.5, giving 0.45. Had the second taken
  // over at 0.4 s, alpha would be near 0.406, outside the tolerance.
  EXPECT_NEAR(img->color.a, 0.45f, 0.02f);
  run(1.5);
  EXPECT_FLOAT_EQ(img->color.a, 0.5f);
  EXPECT_TRUE(go->GetComponent<MessageLog>()->calls.empty());  // the dropped request never completes
}

TEST_F(TweenTest, ConflictIsDecidedWhenTheDelayedRequestStarts) {
  GameObject* go = make("bikes", {0, 0, 0});
  Tween::MoveTo(go, {.x = 10, .time = 1, .easetype = "linear"});
  Tween::MoveTo(go, {.x = -12, .time = 0.5f, .delay = 0.5f, .easetype = "linear"});
  run(0.25);
  // Count() includes requests that are still waiting for their delay.
  EXPECT_EQ(Tween::Count(go), 2);  // the delayed one has not started, so the first still runs
  EXPECT_NEAR(pos(go).x, 2.5f, 0.05f);
  run(0.5);
  // By 0.75 s the second request has started and stopped the first, although the first had 0.25 s
  // left.
  EXPECT_EQ(Tween::Count(go), 1);
  run(0.5);
  EXPECT_FLOAT_EQ(pos(go).x, -12);
}

TEST_F(TweenTest, DifferentFamiliesOrDirectionsRunSideBySide) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; the object is
    // handed in as an argument.
    void (*second)(GameObject*);
  };
  const Case cases[] = {
      {"fade beside move", [](GameObject* g) { Tween::FadeTo(g, {.alpha = 0, .time = 1}); }},
      {"scale beside move", [](GameObject* g) { Tween::ScaleTo(g, {.x = 2, .time = 1}); }},
      {"move from beside move to", [](GameObject* g) { Tween::MoveFrom(g, {.y = -3, .time = 1}); }},
  };
  for (const Case& c : cases) {
    GameObject* go = make(c.name);
    // Gives the fade row something to act on.
    auto* img = go->AddComponent<ScreenImage>();
    Tween::MoveTo(go, {.x = 5, .time = 1});
    c.second(go);
    EXPECT_EQ(Tween::Count(go), 2) << c.name;
    run(1.1);
    EXPECT_FLOAT_EQ(pos(go).x, 5) << c.name;
    // Holds for each row: the "from" move jumps y to -3 but returns it to 0, and the other two
    // leave y alone.
    EXPECT_EQ(pos(go).y, 0) << c.name;
    EXPECT_EQ(Tween::Count(go), 0) << c.name;
    (void)img;
  }
}

// ---- completion, pause, destruction ----

TEST_F(TweenTest, CompletionCallReachesItsTargetOnceAtTheEnd) {
  GameObject* go = make("mover");
  GameObject* receiver = make("receiver");
  auto* log = receiver->AddComponent<MessageLog>();
  auto* own = go->AddComponent<MessageLog>();
  Tween::MoveTo(go, {.x = 1, .time = 0.5f, .oncomplete = "done", .oncompletetarget = receiver});
  // Ends at 0.25 s, well before the move at 0.5 s, so the checks at 0.3 s can tell the two
  // completion calls apart.
  Tween::ScaleTo(go, {.x = 2, .time = 0.25f, .oncomplete = "other"});  // no target: the tweened object
  run(0.2);
  EXPECT_TRUE(log->calls.empty());
  run(0.1);
  EXPECT_EQ(own->calls, std::vector<std::string>{"other"});
  run(1.0);
  EXPECT_EQ(log->calls, std::vector<std::string>{"done"});
  EXPECT_EQ(own->calls, std::vector<std::string>{"other"});

  // A request of time 0 ends when it starts; its call comes in the next tween phase, once.
  Tween::MoveTo(go, {.x = 7, .time = 0, .oncomplete = "done", .oncompletetarget = receiver});
  EXPECT_EQ(pos(go).x, 7);
  // The request is already gone from the count although its completion call is still to come, so a
  // count of 0 does not mean that the call has been made.
  EXPECT_EQ(Tween::Count(go), 0);
  run(0.5);
  EXPECT_EQ(log->calls, (std::vector<std::string>{"done", "done"}));
}

TEST_F(TweenTest, StoppedRequestsAndDeadTargetsGetNoCompletion) {
  GameObject* go = make("mover");
  auto* own = go->AddComponent<MessageLog>();
  GameObject* gone = make("gone");
  Tween::MoveTo(go, {.x = 1, .time = 0.2f, .oncomplete = "done", .oncompletetarget = gone});
  Tween::ScaleTo(go, {.x = 3, .time = 0.2f, .oncomplete = "done"});
  Destroy(gone);
  frame();
  // Stopping is not completing: the scale would have called "done" on the object itself, and the
  // log below must stay empty.
  Tween::Stop(go);
  EXPECT_EQ(Tween::Count(go), 0);
  run(0.5);
  EXPECT_TRUE(own->calls.empty());
  EXPECT_FALSE(Debug::Contains("warning"));
}

TEST_F(TweenTest, TimeScaleZeroFreezesDelaysAndRunningTweens) {
  GameObject* go = make("notice");
  Tween::MoveTo(go, {.y = 1, .time = 1, .easetype = "linear"});
  Tween::MoveFrom(go, {.x = 4, .time = 1, .delay = 0.5f, .easetype = "linear"});
  run(0.25);
  const Vector3 frozen = pos(go);
  // Game time stands still from here while frames go on. The position must not change, and neither
  // the running tween nor the remaining delay may advance, so both requests are still counted
  // after 2 s.
  Time::setTimeScale(0);
  run(2);
  EXPECT_EQ(pos(go), frozen);
  EXPECT_EQ(Tween::Count(go), 2);
  Time::setTimeScale(1);
  run(0.5);
  // 0.25 s before the freeze and 0.5 s after it make 0.75 s of game time. The "from" move has run
  // for 0.25 s of its 1 s, so x is a quarter of the way from 4 back to 0.
  EXPECT_NEAR(pos(go).y, 0.75f, 0.02f);
  EXPECT_NEAR(pos(go).x, 3, 0.05f);  // the "from" request started at 0.5 s of game time, a quarter done
  run(1.1);
  EXPECT_EQ(pos(go), Vector3(0, 1, 0));
}

TEST_F(TweenTest, RequestsOnADestroyedObjectAreDroppedSilently) {
  GameObject* go = make("gate");
  go->AddComponent<ScreenImage>();
  Tween::MoveTo(go, {.y = 3, .time = 1});
  Tween::FadeTo(go, {.alpha = 0, .time = 1, .delay = 0.5f});
  Destroy(go);
  run(2);
  EXPECT_EQ(tweens().size(), 0u);
  EXPECT_TRUE(Debug::Lines().empty());
}

TEST_F(TweenTest, RequestsOfDeadTargetsGoEvenWhileGameTimeStandsStill) {
  // A paused level reloaded again and again must not pile up its tweens.
  Time::setTimeScale(0);
  // Shows that the clean-up picks by target: this request is as frozen as the others but must
  // stay.
  GameObject* survivor = make("survivor");
  Tween::MoveTo(survivor, {.y = 3, .time = 1});
  for (int reload = 0; reload < 3; ++reload) {
    GameObject* go = make("popup");
    Tween::MoveTo(go, {.y = 3, .time = 1});
    Tween::ScaleTo(go, {.x = 2, .time = 1, .delay = 0.5f});
    // The survivor's request plus the two just made. Seeing 3 on each pass proves that nothing was
    // left from the pass before.
    EXPECT_EQ(tweens().size(), 3u);
    Destroy(go);
    run(0.1);
    EXPECT_EQ(tweens().size(), 1u) << "reload " << reload;
  }
  EXPECT_EQ(Tween::Count(survivor), 1) << "a live target keeps its paused request";
  EXPECT_TRUE(Debug::Lines().empty());
}

TEST_F(TweenTest, ScreenImageMovesAcrossTheScreenInViewportFractions) {
  GameObject* go = make("backFlip", {0.5f, 0.5f, 0});
  go->transform()->setLocalScale({0, 0, 0});
  auto* img = go->AddComponent<ScreenImage>();
  // The inset is in pixels around the object's viewport position: 0.5 · 1280 - 50 = 590 across and
  // 0.2 · 720 - 10 = 134 down the axis. Width and height come from the inset alone, so the
  // object's zero scale does not shrink them.
  img->pixelInset = {-50, -10, 100, 20};
  Tween::MoveTo(go, {.y = 0.2f, .time = 1, .delay = 0.5f, .easetype = "easeOutQuint"});
  run(1.6);
  const Rect r = img->screenRect();
  EXPECT_FLOAT_EQ(r.x, 590);
  EXPECT_NEAR(r.y, 134, 1e-3);
  EXPECT_EQ(r.width, 100);
  EXPECT_EQ(r.height, 20);
}

TEST_F(TweenTest, BadRequestsAreReportedAndIgnored) {
  GameObject* go = make("thing", {1, 1, 1});
  struct Case {
    const char* what;
    // A std::function because most rows capture the object, which a plain function pointer can't
    // do.
    std::function<void()> issue;
    const char* message;
  };
  const Case cases[] = {
      {"null object", [] { Tween::MoveTo(nullptr, {.x = 1}); }, "no object given"},
      {"no values", [go] { Tween::ScaleTo(go, {.time = 1}); }, "none of x, y, z"},
      {"no alpha", [go] { Tween::FadeTo(go, {.x = 1}); }, "no alpha given"},
      {"NaN value", [go] { Tween::MoveTo(go, {.x = NAN}); }, "not a finite number"},
      {"infinite time", [go] { Tween::MoveTo(go, {.x = 2, .time = INFINITY}); }, "not a finite number"},
  };
  for (const Case& c : cases) {
    // Two rows expect the same "not a finite number" text, so without clearing, the earlier row's
    // message would satisfy the later one.
    Debug::ClearLog();
    c.issue();
    EXPECT_TRUE(Debug::Contains(c.message)) << c.what;
    EXPECT_EQ(tweens().size(), 0u) << c.what;
  }
  // Rejected requests must not move the object either, not even by the part of the request that
  // was valid, such as x = 2 with an infinite time.
  EXPECT_EQ(pos(go), Vector3(1, 1, 1));
}

TEST_F(TweenTest, UnknownEasingWarnsAndUsesEaseOutExpo) {
  GameObject* go = make("thing");
  Tween::MoveTo(go, {.x = 1, .easetype = "wobbly"});
  // The message may be counted with or without the "warning: " prefix, but the two counts must add
  // up to one.
  EXPECT_EQ(Debug::Count("warning: Tween: unknown easing \"wobbly\", using easeOutExpo") +
                Debug::Count("Tween: unknown easing \"wobbly\", using easeOutExpo"),
            1);
  run(0.5);
  EXPECT_NEAR(pos(go).x, 1 - std::pow(2.0f, -5.0f), 1e-3);
}

TEST_F(TweenTest, NegativeTimeOrDelayIsTakenAsZero) {
  GameObject* go = make("thing");
  // Taken as zero, the request starts and ends inside the call, so x is already 3 without running
  // a frame.
  Tween::MoveTo(go, {.x = 3, .time = -1, .delay = -2});
  EXPECT_TRUE(Debug::Contains("negative time or delay"));
  EXPECT_EQ(pos(go).x, 3);
}

}  // namespace
}  // namespace engine
