// Real-device events become the input state game code reads: the left mouse
// button is the primary pointer and (by the setting) touch 0, fingers are
// touches, positions are pixels with the origin at the lower left.

#include "platform/sdl_input.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// `which` names the source device: 0 stands for an ordinary mouse here, and SDL_TOUCH_MOUSEID
// marks the mouse events SDL makes up from a finger.
SDL_Event mouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}
SDL_Event mouseMotion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// `nx` and `ny` run from 0 to 1 across the window with y downwards, unlike the mouse events, which
// carry window pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = nx;
  e.tfinger.y = ny;
  return e;
}
SDL_Event key(bool down, SDL_Keycode k, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  e.key.repeat = repeat;
  return e;
}

// Tests feed events first, then call frame(), then look: update() turns what was fed into the
// state of one frame, so presses, releases and touch phases can be checked only after it.
class SdlInputTest : public ::testing::Test {
 protected:
  // Window and framebuffer have the same size, so positions are flipped but not scaled.
  void SetUp() override { mapper.setSizes(1280, 720, 1280, 720); }
  // Also checks that the mapper reports the event as handled, even when it leads to no input, as
  // with a repeated key.
  void feed(const SDL_Event& e) { EXPECT_TRUE(mapper.handle(e, input)); }
  void frame() { input.update(); }
  SdlInputMapper mapper;
  InputSystem input;
};

TEST_F(SdlInputTest, LeftButtonIsPrimaryPointerAndTouchZeroThroughItsPhases) {
  feed(mouseButton(true, 100, 20));  // 20 px below the top of a 720 px window
  frame();
  EXPECT_TRUE(input.pointerDown());
  EXPECT_TRUE(input.getMouseButtonDown(0));
  // Rows count from 0, so y turns into 720 - 1 - 20 = 699.
  EXPECT_EQ(input.mousePosition(), (Vector2{100, 699}));
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].fingerId, 0);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
  EXPECT_EQ(input.touches()[0].position, (Vector2{100, 699}));

  // A frame without events: the touch stays in the list and turns Stationary.
  frame();
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Stationary);
  EXPECT_TRUE(input.pointerHeld());

  feed(mouseMotion(150, 719));
  frame();
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Moved);
  EXPECT_EQ(input.touches()[0].position, (Vector2{150, 0}));  // bottom row of the window is y 0

  feed(mouseButton(false, 150, 719));
  frame();
  EXPECT_TRUE(input.pointerUp());
  EXPECT_TRUE(input.getMouseButtonUp(0));
  ASSERT_EQ(input.touches().size(), 1u);
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
  // The Ended touch is visible for exactly one frame; here it is gone.
  frame();
  EXPECT_TRUE(input.touches().empty());
}

TEST_F(SdlInputTest, WithMouseAsTouchOffTheMouseStaysAMouse) {
  // Set before the press, so the whole press, move and release goes by without a touch.
  mapper.setMouseAsTouch(false);
  feed(mouseButton(true, 10, 10));
  feed(mouseMotion(20, 10));
  frame();
  EXPECT_TRUE(input.getMouseButtonDown(0));
  EXPECT_TRUE(input.touches().empty());
  feed(mouseButton(false, 20, 10));
  frame();
  EXPECT_TRUE(input.getMouseButtonUp(0));
  EXPECT_TRUE(input.touches().empty());
}

TEST_F(SdlInputTest, RightButtonAndHoverAreNotTouches) {
  feed(mouseMotion(5, 5));
  feed(mouseButton(true, 5, 5, SDL_BUTTON_RIGHT));
  frame();
  // The engine counts the right button as 1, whereas SDL's own number for it is 3.
  EXPECT_TRUE(input.getMouseButtonDown(1));
  EXPECT_FALSE(input.getMouseButton(0));
  EXPECT_TRUE(input.touches().empty());
}

TEST_F(SdlInputTest, FingersBecomeTouchesWithSmallIdsAndSyntheticMouseIsIgnored) {
  // In pixels, 0.5 * 1280 = 640 across and 0.25 * 720 = 180 down, which gives y = 719 - 180 = 539.
  // SDL's large id becomes 0, the lowest one free.
  feed(finger(SDL_FINGERDOWN, 987654321, 0.5f, 0.25f));
  feed(mouseButton(true, 640, 180, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));  // SDL's copy of the finger
  feed(finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f));
  frame();
  ASSERT_EQ(input.touches().size(), 2u);
  EXPECT_EQ(input.touches()[0].fingerId, 0);
  EXPECT_EQ(input.touches()[0].position, (Vector2{640, 539}));
  EXPECT_EQ(input.touches()[1].fingerId, 1);
  // The made-up press was accepted by the mapper but must not count as a mouse button, or one
  // finger would act twice.
  EXPECT_FALSE(input.getMouseButton(0));

  feed(finger(SDL_FINGERUP, 987654321, 0.5f, 0.25f));
  frame();
  EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
  // Lets the ended touch leave the list. The finger with id 1 then comes first, and the new one
  // follows it at index 1 with id 0.
  frame();
  feed(finger(SDL_FINGERDOWN, 7, 0.1f, 0.1f));  // reuses the freed id 0
  frame();
  ASSERT_EQ(input.touches().size(), 2u);
  EXPECT_EQ(input.touches()[1].fingerId, 0);
}

TEST_F(SdlInputTest, HighDensityWindowsScaleToFramebufferPixels) {
  // A window of 640 × 360 points over twice as many pixels: x = 320 becomes 640, and the top row
  // becomes 719, the highest pixel row.
  mapper.setSizes(640, 360, 1280, 720);
  feed(mouseButton(true, 320, 0));
  frame();
  EXPECT_EQ(input.mousePosition(), (Vector2{640, 719}));
}

TEST_F(SdlInputTest, KeysByEngineNameRepeatsIgnoredAndAxesFromArrows) {
  struct Case {
    SDL_Keycode key;
    const char* name;
  };
  for (Case c : {Case{SDLK_SPACE, "Space"}, Case{SDLK_LEFT, "Left"}, Case{SDLK_w, "W"},
                 Case{SDLK_ESCAPE, "Escape"}, Case{SDLK_F12, "F12"}, Case{SDLK_7, "7"}}) {
    auto name = keyNameFor(c.key);
    ASSERT_TRUE(name.has_value()) << c.name;
    EXPECT_EQ(*name, c.name);
  }
  // A key the engine has no name for gives no value.
  EXPECT_FALSE(keyNameFor(SDLK_CAPSLOCK).has_value());

  feed(key(true, SDLK_RIGHT));
  frame();
  EXPECT_TRUE(input.getKeyDown("Right"));
  EXPECT_EQ(input.getAxis("Horizontal"), 1);
  feed(key(true, SDLK_RIGHT, 1));  // auto-repeat: no second press
  frame();
  // A repeat must not look like a new press, yet the key still counts as held.
  EXPECT_FALSE(input.getKeyDown("Right"));
  EXPECT_TRUE(input.getKey("Right"));
  feed(key(false, SDLK_RIGHT));
  frame();
  EXPECT_TRUE(input.getKeyUp("Right"));
}

TEST_F(SdlInputTest, GamepadStickDrivesAxesWithDeadZoneAndUpIsPositive) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  // SDL counts stick y downwards, so the sign is turned round: -32767 gives +1.
  e.caxis.value = -32767;  // pushed up
  feed(e);
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // About 0.09 of full travel, inside the dead zone, so the axis reads exactly 0.
  e.caxis.value = 3000;  // resting noise
  feed(e);
  frame();
  EXPECT_NEAR(input.getAxis("Vertical"), 1, 1e-4f);
  EXPECT_EQ(input.getAxis("Horizontal"), 0);
}

TEST_F(SdlInputTest, GamepadButtonsAndTriggersAreKeys) {
  SDL_Event b{};
  b.type = SDL_CONTROLLERBUTTONDOWN;
  b.cbutton.button = SDL_CONTROLLER_BUTTON_START;
  feed(b);
  SDL_Event t{};
  t.type = SDL_CONTROLLERAXISMOTION;
  t.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  // 20000 of 32767 is about 0.61 of full travel and presses the key. The 14000 used later is about
  // 0.43: too little to press it, but not low enough to let it go.
  t.caxis.value = 20000;  // past half travel
  feed(t);
  frame();
  EXPECT_TRUE(input.getKeyDown("GamepadStart"));
  EXPECT_TRUE(input.getKey("GamepadRightTrigger"));
  EXPECT_EQ(input.getAxis("Vertical"), 0) << "a trigger is not the stick";

  t.caxis.value = 14000;  // eased off, but inside the hysteresis gap: still held
  feed(t);
  b.type = SDL_CONTROLLERBUTTONUP;
  feed(b);
  frame();
  EXPECT_TRUE(input.getKeyUp("GamepadStart"));
  EXPECT_TRUE(input.getKey("GamepadRightTrigger"));
  t.caxis.value = 0;
  feed(t);
  frame();
  EXPECT_TRUE(input.getKeyUp("GamepadRightTrigger"));
  EXPECT_FALSE(gamepadButtonName(SDL_CONTROLLER_BUTTON_GUIDE).has_value()) << "the system's own button";
}

TEST_F(SdlInputTest, LosingFocusReleasesEverythingHeld) {
  feed(mouseButton(true, 10, 10));
  feed(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  frame();
  // Goes through the same path as real releases: the next frame shows the button going up and the
  // touches ending, and the frame after that has none left.
  mapper.releaseAll(input);
  frame();
  EXPECT_TRUE(input.getMouseButtonUp(0));
  // Both ways for a touch to end are accepted, as long as none is still going on.
  for (const Touch& t : input.touches())
    EXPECT_TRUE(t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled);
  frame();
  EXPECT_TRUE(input.touches().empty());
}

}  // namespace
