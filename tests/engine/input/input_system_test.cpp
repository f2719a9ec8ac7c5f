/*
 * Checks how an InputSystem turns raw events into the state that Input reports for a frame. Tests
 * post events, call update once per frame and then read the facade, which answers from whichever
 * system is current. The rule behind many cases is that a finger, button or key shows one press or
 * release per update; a further one waits for the next update, while other fingers and keys go
 * ahead. The fixture gives each test a new system and an empty log, so warnings can be counted
 * exactly.
 */
#include "input/input_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/debug.h"
#include "engine/input.h"
#include "input_test_util.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using P = TouchPhase;

using InputTouchTest = InputFixture;

// A delta spans one frame, from the position last shown to the newest: (10, 20) to (16, 25) gives
// (6, 5). A lift does not discard a move from the same frame, so the ended touch has delta 20 - 16
// = 4. It stays listed for that one update and is gone after the next.
TEST_F(InputTouchTest, PhasesFollowOneFingerOverFrames) {
  input.touchDown(3, {10, 20});
  input.update();
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(3, 10, 20, P::Began)));

  input.update();
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(3, 10, 20, P::Stationary)));

  input.touchMove(3, {15, 18});
  input.touchMove(3, {16, 25});  // several moves in one frame sum into one delta
  input.update();
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(3, 16, 25, P::Moved, 6, 5)));

  input.touchMove(3, {16, 25});  // a move to where it already is
  input.update();
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(3, 16, 25, P::Stationary)));

  input.touchMove(3, {20, 25});
  input.touchUp(3);
  input.update();
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(3, 20, 25, P::Ended, 4, 0)));

  input.update();
  EXPECT_THAT(Input::touches(), IsEmpty());
  EXPECT_EQ(Input::touchCount(), 0);
}

// The move is folded into the new touch, which begins at (7, 9) with no delta. The lift is held
// back one update, since a touch has a single phase and the press would otherwise go unseen.
TEST_F(InputTouchTest, QuickDownUpShowsBeganThenEnded) {
  input.touchDown(1, {5, 5});
  input.touchMove(1, {7, 9});
  input.touchUp(1);
  input.update();
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(1, 7, 9, P::Began)));
  input.update();
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(1, 7, 9, P::Ended)));
  input.update();
  EXPECT_THAT(Input::touches(), IsEmpty());
}

// Once the lift is taken, the new press and its move both wait. If the move went ahead alone it
// would shift the touch that is ending; instead the second touch begins at (51, 61), with the move
// already in it.
TEST_F(InputTouchTest, SameFingerLiftedAndPutDownInOneFrameIsTwoTouches) {
  input.touchDown(1, {5, 5});
  input.update();
  input.touchUp(1);
  input.touchDown(1, {50, 60});
  input.touchMove(1, {51, 61});
  input.update();
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(1, 5, 5, P::Ended)));
  input.update();
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(1, 51, 61, P::Began)));
}

// A cancel also raises pointerUp, so code that waits for the release is not left holding a press.
TEST_F(InputTouchTest, CancelShowsCanceledForOneFrame) {
  input.touchDown(2, {1, 1});
  input.update();
  input.touchCancel(2);
  input.update();
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(2, 1, 1, P::Canceled)));
  EXPECT_TRUE(Input::pointerUp());
  input.update();
  EXPECT_THAT(Input::touches(), IsEmpty());
}

// A move does not create a finger; only a press does.
TEST_F(InputTouchTest, StrayMovesAndLiftsOfUnknownFingersChangeNothing) {
  input.touchMove(9, {1, 1});
  input.touchUp(9);
  input.update();
  EXPECT_THAT(Input::touches(), IsEmpty());
}

TEST_F(InputTouchTest, TwoFingersThenLiftOne) {
  input.touchDown(0, {100, 100});
  input.update();
  input.touchDown(1, {300, 100});
  input.update();
  EXPECT_THAT(Input::touches(),
              ElementsAre(touchAt(0, 100, 100, P::Stationary), touchAt(1, 300, 100, P::Began)));
  EXPECT_FALSE(Input::pointerDown()) << "a second finger is not a press";

  // The pointer is released with the first finger even though the second one is still down.
  input.touchUp(0);
  input.touchMove(1, {310, 100});
  input.update();
  EXPECT_THAT(Input::touches(),
              ElementsAre(touchAt(0, 100, 100, P::Ended), touchAt(1, 310, 100, P::Moved, 10, 0)));
  EXPECT_TRUE(Input::pointerUp());

  input.update();
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(1, 310, 100, P::Stationary)));
  // GetTouch takes a position in the list, not a finger id: with finger 0 gone, index 0 is finger
  // 1. That finger now holds the pointer, but pointerDown stays false because nothing was newly
  // pressed.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_TRUE(Input::pointerHeld());
  EXPECT_FALSE(Input::pointerDown());
}

// Whether a finger is hidden is settled when it goes down, and lasts until it lifts. Finger 1 is
// therefore not promoted when finger 0 leaves, and only a press made with no other finger down,
// here finger 2, shows again.
TEST_F(InputTouchTest, WithMultiTouchOffLaterFingersStayHiddenForTheirLife) {
  EXPECT_TRUE(Input::multiTouchEnabled());
  Input::setMultiTouchEnabled(false);
  input.touchDown(0, {1, 1});
  input.update();
  input.touchDown(1, {2, 2});
  input.update();
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(0, 1, 1, P::Stationary)));

  input.touchUp(0);
  // The first update shows finger 0 as ended and the second removes it, leaving just the hidden
  // finger.
  input.update();
  input.update();
  EXPECT_THAT(Input::touches(), IsEmpty()) << "finger 1 went down as a second finger and stays hidden";

  input.touchUp(1);
  input.update();
  input.touchDown(2, {3, 3});
  input.update();
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(2, 3, 3, P::Began)));
}

// There is no update between the switch and the reads, so the setting acts on what is reported at
// once. The second finger is kept underneath: turning the setting back on brings the count back to
// 2.
TEST_F(InputTouchTest, TurningMultiTouchOffReportsOnlyTheFirstAtOnce) {
  input.touchDown(0, {1, 1});
  input.touchDown(1, {2, 2});
  input.update();
  ASSERT_EQ(Input::touchCount(), 2);
  Input::setMultiTouchEnabled(false);
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(0, 1, 1, P::Began)));
  Input::setMultiTouchEnabled(true);
  EXPECT_EQ(Input::touchCount(), 2);
}

using InputPointerTest = InputFixture;

TEST_F(InputPointerTest, LeftMouseButtonIsThePrimaryPointer) {
  // Moving without a button changes the position only and is not a press. The mouse position is a
  // Vector3 with z at 0.
  input.mouseMove({40, 50});
  input.update();
  EXPECT_FALSE(Input::pointerHeld());
  EXPECT_EQ(Input::mousePosition(), Vector3(40, 50, 0));

  input.mouseDown(0, {41, 51});
  input.update();
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_TRUE(Input::pointerHeld());
  EXPECT_EQ(Input::pointerPosition(), Vector2(41, 51));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));

  input.mouseMove({60, 70});
  input.update();
  EXPECT_FALSE(Input::pointerDown());
  EXPECT_TRUE(Input::pointerHeld());
  EXPECT_EQ(Input::pointerPosition(), Vector2(60, 70));

  // The release carries its own position, so the pointer ends at (61, 71) without a separate move.
  input.mouseUp(0, {61, 71});
  input.update();
  EXPECT_TRUE(Input::pointerUp());
  EXPECT_FALSE(Input::pointerHeld());
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::pointerPosition(), Vector2(61, 71));
}

// Other buttons have their own state but leave the pointer alone. A button number far out of range
// reads as not pressed.
TEST_F(InputPointerTest, RightButtonIsNotThePointer) {
  input.mouseDown(1, {5, 5});
  input.update();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::pointerDown());
  EXPECT_FALSE(Input::GetMouseButton(99));
}

TEST_F(InputPointerTest, FirstTouchIsThePrimaryPointer) {
  // Leaves the mouse at a different place, so the position read below can only have come from the
  // touch.
  input.mouseMove({1, 1});
  input.touchDown(7, {200, 300});
  input.update();
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_EQ(Input::pointerPosition(), Vector2(200, 300));
  EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "touches are kept apart from the mouse";

  input.touchMove(7, {210, 300});
  input.update();
  EXPECT_TRUE(Input::pointerHeld());
  EXPECT_FALSE(Input::pointerDown());
  EXPECT_EQ(Input::pointerPosition(), Vector2(210, 300));

  input.touchUp(7);
  input.update();
  EXPECT_TRUE(Input::pointerUp());
  EXPECT_FALSE(Input::pointerHeld());
}

// The press at (1, 2) and the move to (3, 4) are taken in the first update. The release waits for
// the second, and its position waits with it, so (5, 6) does not show early.
TEST_F(InputPointerTest, MouseClickInOneFrameIsDownThenUp) {
  input.mouseDown(0, {1, 2});
  input.mouseMove({3, 4});
  input.mouseUp(0, {5, 6});
  input.update();
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_FALSE(Input::pointerUp());
  EXPECT_EQ(Input::pointerPosition(), Vector2(3, 4)) << "the move before the release still shows";
  input.update();
  EXPECT_TRUE(Input::pointerUp());
  EXPECT_FALSE(Input::pointerDown());
  EXPECT_EQ(Input::pointerPosition(), Vector2(5, 6));
  input.update();
  EXPECT_FALSE(Input::pointerUp());
}

using InputKeyTest = InputFixture;

// GetKeyDown and GetKeyUp are true for one update, GetKey for as long as the key is held. A
// repeated keyDown for a held key gives no second press.
TEST_F(InputKeyTest, DownHeldUp) {
  input.keyDown("Space");
  input.update();
  EXPECT_TRUE(Input::GetKeyDown("Space"));
  EXPECT_TRUE(Input::GetKey("space")) << "names match in any case";
  input.keyDown("Space");  // key repeat
  input.update();
  EXPECT_FALSE(Input::GetKeyDown("Space"));
  EXPECT_TRUE(Input::GetKey("Space"));
  input.keyUp("SPACE");
  input.update();
  EXPECT_TRUE(Input::GetKeyUp("Space"));
  EXPECT_FALSE(Input::GetKey("Space"));
  input.update();
  EXPECT_FALSE(Input::GetKeyUp("Space"));
}

// The lift of W waits for the next update, otherwise a quick key press could be missed. A is
// posted after that waiting lift and is still taken at once.
TEST_F(InputKeyTest, DownAndUpInOneFrameAreBothSeen) {
  input.keyDown("W");
  input.keyUp("W");
  input.keyDown("A");
  input.update();
  EXPECT_TRUE(Input::GetKeyDown("W"));
  EXPECT_FALSE(Input::GetKeyUp("W"));
  EXPECT_TRUE(Input::GetKeyDown("A")) << "other keys are not held back";
  input.update();
  EXPECT_TRUE(Input::GetKeyUp("W"));
  EXPECT_FALSE(Input::GetKey("W"));
}

// Three changes are queued for a held key, and each takes an update of its own: released, pressed,
// released.
TEST_F(InputKeyTest, ReleaseAndPressAgainInOneFrame) {
  input.keyDown("Return");
  input.update();
  input.keyUp("Return");
  input.keyDown("Return");
  input.keyUp("Return");
  input.update();
  EXPECT_TRUE(Input::GetKeyUp("Return"));
  input.update();
  EXPECT_TRUE(Input::GetKeyDown("Return"));
  input.update();
  EXPECT_TRUE(Input::GetKeyUp("Return"));
}

// Held-back events keep the order they came in across keys and fingers, and wait only behind events of
// their own subject; fingers behind a lifted one are still found after it goes.
TEST_F(InputKeyTest, HeldBackEventsKeepTheirOrderAndBlockOnlyTheirOwnSubject) {
  input.touchDown(0, {1, 1});
  input.touchDown(1, {2, 2});
  input.touchDown(2, {3, 3});
  input.update();
  // These three events for A need three updates: pressed in the first, released in the second,
  // pressed again in the third.
  input.keyDown("A");
  input.keyUp("A");
  input.keyDown("A");
  input.touchUp(0);
  input.touchDown(0, {9, 9});  // waits for the lift of its earlier touch to show
  input.keyDown("B");
  input.update();
  EXPECT_TRUE(Input::GetKeyDown("A"));
  EXPECT_TRUE(Input::GetKeyDown("B")) << "B waits behind nothing of its own";
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(0, 1, 1, P::Ended), touchAt(1, 2, 2, P::Stationary),
                                            touchAt(2, 3, 3, P::Stationary)));
  // Posted while older events are still waiting, yet taken in the next update because finger 2 has
  // nothing queued. The delta is 30 - 3 = 27. Finger 0's new touch begins in the same update and
  // is listed last, since the list follows the order of pressing.
  input.touchMove(2, {30, 3});
  input.keyUp("B");
  input.update();
  EXPECT_TRUE(Input::GetKeyUp("A"));
  EXPECT_TRUE(Input::GetKeyUp("B"));
  EXPECT_THAT(Input::touches(), ElementsAre(touchAt(1, 2, 2, P::Stationary),
                                            touchAt(2, 30, 3, P::Moved, 27, 0), touchAt(0, 9, 9, P::Began)));
  input.touchUp(1);
  input.update();
  EXPECT_TRUE(Input::GetKeyDown("A"));
  EXPECT_FALSE(Input::GetKeyDown("B"));
  // Finger 1 ended in the last update and leaves the list in this one, which shifts the entries
  // behind it. Both moves must still reach their own fingers: 40 - 30 = 10 for finger 2 and 8 - 9
  // = -1 for finger 0.
  input.touchMove(2, {40, 3});
  input.touchMove(0, {8, 9});
  input.update();
  EXPECT_THAT(Input::touches(),
              ElementsAre(touchAt(2, 40, 3, P::Moved, 10, 0), touchAt(0, 8, 9, P::Moved, -1, 0)));
}

// Queries and posted events share one record of names already warned about, so two reads and one
// key press give a single message. The unknown key is also not stored as held.
TEST_F(InputKeyTest, UnknownKeyNameWarnsOncePerName) {
  EXPECT_FALSE(Input::GetKey("Hyper"));
  EXPECT_FALSE(Input::GetKeyDown("Hyper"));
  input.keyDown("Hyper");
  input.update();
  EXPECT_EQ(Debug::Count("Input: unknown key name \"Hyper\""), 1);
  EXPECT_FALSE(Input::GetKey("Hyper"));
}

using InputAxisTest = InputFixture;

// One mix of held keys and stick values, with the axis values expected from it.
struct AxisCase {
  std::vector<const char*> keys;
  float stickH, stickV;
  float horizontal, vertical;
};

TEST_F(InputAxisTest, KeysAndStickCombine) {
  // Keys on one axis give -1, 0 or 1: Left with D cancels out, and Down with S stays at -1 rather
  // than adding up. Between keys and stick the larger magnitude wins, and a tie goes to the keys.
  // Left with Right counts as 0, so a stick at 0.3 shows through. Stick values are limited to [-1,
  // 1], so 7 reads as 1.
  const AxisCase cases[] = {
      {{}, 0, 0, 0, 0},
      {{"Right"}, 0, 0, 1, 0},
      {{"A"}, 0, 0, -1, 0},
      {{"Left", "D"}, 0, 0, 0, 0},
      {{"W"}, 0, 0, 0, 1},
      {{"Down", "S"}, 0, 0, 0, -1},
      {{}, 0.4f, -0.25f, 0.4f, -0.25f},
      {{"Left"}, 0.5f, 0, -1, 0},  // keys win at full tilt
      {{"Up"}, 0, -1, 0, 1},       // equal magnitude: keys
      {{"Left", "Right"}, 0.3f, 0, 0.3f, 0},
      {{}, 7, -3, 1, -1},  // stick clamped
  };
  for (const auto& c : cases) {
    enginetest::ScopedContext run;  // a fresh input system per case
    // Fetched after the new context is made, so this is that context's system and not the
    // fixture's. Keys held in one case would otherwise still be down in the next.
    InputSystem& sys = InputSystem::current();
    for (const char* k : c.keys) sys.keyDown(k);
    sys.setGamepadAxis("Horizontal", c.stickH);
    sys.setGamepadAxis("Vertical", c.stickV);
    sys.update();
    SCOPED_TRACE(testing::Message() << "keys " << c.keys.size() << " stick " << c.stickH << "," << c.stickV);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), c.vertical);
  }
}

TEST_F(InputAxisTest, UnknownAxisReadsZeroAndWarnsOnce) {
  // With Right held, "Horizontal" would read 1, so the zero for "horizontal" comes from the name
  // and not from an idle axis.
  input.keyDown("Right");
  input.update();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
  EXPECT_EQ(Input::GetAxis("horizontal"), 0) << "axis names are exact";
  EXPECT_EQ(Debug::Count("Input: unknown axis \"Mouse X\""), 1);
  EXPECT_EQ(Debug::Count("Input: unknown axis \"horizontal\""), 1);
}

using InputSensorTest = InputFixture;

TEST_F(InputSensorTest, AccelerationIsZeroUntilASensorReports) {
  EXPECT_EQ(Input::acceleration(), Vector3::zero());
  input.setAcceleration({0.1f, -0.9f, 0.2f});
  EXPECT_EQ(Input::acceleration(), Vector3::zero()) << "raw events wait for the frame";
  input.update();
  EXPECT_EQ(Input::acceleration(), Vector3(0.1f, -0.9f, 0.2f));
}

// One bad component drops the whole event: the touch has a valid y of 3 but no finger appears. The
// three events are of different kinds and still share one warning.
TEST_F(InputSensorTest, NonFiniteNumbersAreDroppedWithOneWarning) {
  input.touchDown(1, {NAN, 3});
  input.mouseMove({INFINITY, 0});
  input.setAcceleration({NAN, 0, 0});
  input.update();
  EXPECT_THAT(Input::touches(), IsEmpty());
  EXPECT_EQ(Input::mousePosition(), Vector3::zero());
  EXPECT_EQ(Input::acceleration(), Vector3::zero());
  EXPECT_EQ(Debug::Count("Input: ignoring an event with a non-finite number"), 1);
}

TEST_F(InputSensorTest, FacadeReadsTheCurrentSystem) {
  {
    enginetest::ScopedContext other;  // another run's context, current for this scope
    // Goes through current() because the fixture's input member still refers to the outer system.
    // When the scope ends the outer context is current again, and F1 reads as not held.
    InputSystem::current().keyDown("F1");
    InputSystem::current().update();
    EXPECT_TRUE(Input::GetKey("F1"));
  }
  EXPECT_FALSE(Input::GetKey("F1")) << "this run's input never saw the other's key";
}

// Keeps a copy of each event, so its fields can be checked after update has returned.
struct Collector : InputEventObserver {
  std::vector<InputEvent> seen;
  void onInputEvent(const InputEvent& e) override { seen.push_back(e); }
};

TEST_F(InputSensorTest, ObserverSeesEachAcceptedEventOnceAtItsFrame) {
  Collector c;
  input.setObserver(&c);
  input.keyDown("w");
  input.keyUp("W");  // held back a frame, but reported once, at the frame it was posted for
  // An unknown key is not an accepted event, so it is not reported and the count below stays at 2.
  input.keyDown("Nope");
  EXPECT_THAT(c.seen, IsEmpty());
  input.update();
  ASSERT_EQ(c.seen.size(), 2u);
  EXPECT_EQ(c.seen[0].name, "W") << "observers get the canonical name";
  EXPECT_EQ(c.seen[1].kind, InputEvent::Kind::KeyUp);
  // This update carries out the lift that was held back, and must not report it a second time.
  input.update();
  EXPECT_EQ(c.seen.size(), 2u);
  // The collector is a local and is gone before the fixture's system, which must not be left
  // pointing to it.
  input.setObserver(nullptr);
}

}  // namespace
}  // namespace engine
