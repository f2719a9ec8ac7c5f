// The immediate-mode GUI: button clicks from the primary pointer (mouse or
// first touch), GUI coordinates from the top left, and the per-frame draw list.

#include "engine/gui.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/ui_test_util.h"
#include "input/input_system.h"
#include "ui/gui_system.h"

namespace engine {
namespace {

using testing_ui::EngineFixture;

// Forwards OnGUI to a function that each test swaps in, so a test can issue GUI calls from a
// lambda and count the results in its own locals. An empty function is skipped because calling one
// would throw. The lambdas capture by reference, so no frame may run after the captured locals
// have gone.
class GuiProbe : public Behaviour {
 public:
  std::function<void()> draw;
  void OnGUI() override {
    if (draw) draw();
  }
};

class GuiTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    probe = make("probe")->AddComponent<GuiProbe>();
  }
  // Screen point (origin lower left) of a GUI point (origin top left) on the 720-pixel-high screen.
  static Vector2 screen(float guiX, float guiY) { return {guiX, 720 - guiY}; }
  InputSystem& input() { return InputSystem::current(); }
  const std::vector<GuiDrawCommand>& drawList() { return GuiSystem::current()->drawList(); }

  GuiProbe* probe = nullptr;
};

// A pause-style button at (1200, 20, 65, 50) in GUI pixels.
const Rect kPause{1200, 20, 65, 50};

// The button is called anew each frame and returns true only in the frame that sees the release,
// provided the press also began inside it.
TEST_F(GuiTest, ButtonClicksOnceOnReleaseInsideAfterPressInside) {
  int clicks = 0, clickFrame = -1;
  probe->draw = [&] {
    if (GUI::Button(kPause, "||")) ++clicks, clickFrame = Time::frameCount();
  };
  input().mouseDown(0, screen(1210, 30));
  frame();
  EXPECT_EQ(clicks, 0);  // not on the press
  // The rectangle spans x 1200 to 1265 and y 20 to 70, so (1260, 65) is a different point but
  // still inside: movement within the button must not cancel the press.
  input().mouseMove(screen(1260, 65));
  frame();
  EXPECT_EQ(clicks, 0);
  input().mouseUp(0, screen(1260, 65));
  frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(clickFrame, Time::frameCount());
  // About twelve more frames draw the button with no new input; a click that was not used up would
  // be counted again here.
  run(0.2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(GuiTest, ButtonNeedsBothPressAndReleaseInside) {
  struct Case {
    const char* what;
    Vector2 down, up;
  };
  // Each case puts exactly one end of the gesture outside. The third misses by a single pixel: GUI
  // y 19 is just above the top edge at 20, which also catches a wrong flip of the y axis.
  const Case cases[] = {
      {"released outside", screen(1210, 30), screen(1100, 30)},
      {"pressed outside", screen(1100, 30), screen(1210, 30)},
      {"pressed above the top edge", screen(1210, 19), screen(1210, 30)},
  };
  for (const Case& c : cases) {
    int clicks = 0;
    // The bool result adds 0 or 1. The lambda refers to this iteration's clicks, so it is replaced
    // before the next case runs a frame.
    probe->draw = [&] { clicks += GUI::Button(kPause, "||"); };
    input().mouseDown(0, c.down);
    frame();
    input().mouseUp(0, c.up);
    frame();
    // One more frame would expose a click reported late, and it separates this case's release from
    // the next case's press.
    frame();
    EXPECT_EQ(clicks, 0) << c.what;
  }
}

TEST_F(GuiTest, ButtonWorksWhilePausedAndWithATouch) {
  // Scaled time stands still at 0, yet frames and OnGUI must go on, or a pause menu could never be
  // left.
  Time::setTimeScale(0);
  int clicks = 0;
  probe->draw = [&] { clicks += GUI::Button(kPause, "||"); };
  // The finger id is 3 rather than 0: what counts is being the first touch, not its number. The
  // release passes no position, so it is judged where the finger last was.
  input().touchDown(3, screen(1220, 40));
  frame();
  input().touchUp(3);
  frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Time::time(), 0);
}

TEST_F(GuiTest, PressBelongsToTheButtonItStartedOn) {
  // The two rectangles do not overlap: x 100 to 150 and x 200 to 250. A drag from 110 to 210
  // therefore leaves one button and ends on the other.
  const Rect left{100, 100, 50, 50}, right{200, 100, 50, 50};
  int leftClicks = 0, rightClicks = 0, firstOfTwin = 0, secondOfTwin = 0;
  probe->draw = [&] {
    leftClicks += GUI::Button(left, "<");
    rightClicks += GUI::Button(right, ">");
    // Two buttons on one rectangle: the first drawn takes the press.
    firstOfTwin += GUI::Button({400, 100, 50, 50}, "a");
    secondOfTwin += GUI::Button({400, 100, 50, 50}, "b");
  };
  input().mouseDown(0, screen(110, 110));
  frame();
  input().mouseUp(0, screen(210, 110));  // dragged onto the other button
  frame();
  EXPECT_EQ(leftClicks + rightClicks, 0);

  // The point (410, 110) lies in both twins, so only the drawing order can decide which one gets
  // the click.
  input().mouseDown(0, screen(410, 110));
  frame();
  input().mouseUp(0, screen(410, 110));
  frame();
  EXPECT_EQ(firstOfTwin, 1);
  EXPECT_EQ(secondOfTwin, 0);
}

// Guards the press state that is kept between frames. If the first press outlived a release during
// which its button was missing, the last release at (1210, 30) would pair with it and count as a
// click.
TEST_F(GuiTest, PressIsForgottenWhenTheButtonIsNotDrawnAtRelease) {
  bool show = true;
  int clicks = 0;
  probe->draw = [&] {
    if (show) clicks += GUI::Button(kPause, "||");
  };
  input().mouseDown(0, screen(1210, 30));
  frame();
  show = false;
  input().mouseUp(0, screen(1210, 30));
  frame();
  show = true;
  input().mouseDown(0, screen(1100, 30));  // a new press elsewhere, released on the button
  frame();
  input().mouseUp(0, screen(1210, 30));
  frame();
  EXPECT_EQ(clicks, 0);
}

TEST_F(GuiTest, DrawListRecordsEveryCallOfTheLastFrame) {
  auto pause = std::make_shared<Texture>();
  pause->name = "Details/pause btn";
  auto star = std::make_shared<Texture>();
  star->name = "stars3";
  GUIStyle timer;
  timer.fontSize = 36;
  timer.textColor = Color::black();
  GUIStyle pauseStyle;
  pauseStyle.background = pause;
  // Counts OnGUI calls, and the test relies on there being one per frame: the first frame issues
  // four GUI calls and the second three, with a different label text.
  int frameNo = 0;
  probe->draw = [&] {
    ++frameNo;
    GUI::Label({600, 36, 100, 50}, frameNo == 1 ? "00:00" : "00:01", timer);
    // The button has no text or picture of its own, so the texture name expected in its command
    // comes from the style's background.
    GUI::Button(kPause, "", pauseStyle);
    GUI::DrawTexture({10, 20, 30, 40}, star);
    if (frameNo == 1) GUI::Button({0, 0, 10, 10}, star, GUIStyle{});
  };
  frame();
  ASSERT_EQ(drawList().size(), 4u);
  frame();  // the list is rebuilt each frame, not appended to
  const auto& list = drawList();
  // Stops the test on a wrong size, since the indexing below would otherwise run past the end.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].kind, GuiDrawCommand::Label);
  EXPECT_EQ(list[0].text, "00:01");
  EXPECT_EQ(list[0].rect, Rect(600, 36, 100, 50));
  EXPECT_EQ(list[0].style, timer);
  EXPECT_EQ(list[1].kind, GuiDrawCommand::Button);
  EXPECT_EQ(list[1].texture, "Details/pause btn");
  EXPECT_EQ(list[1].style.background, pause);
  EXPECT_EQ(list[2].kind, GuiDrawCommand::Texture);
  EXPECT_EQ(list[2].texture, "stars3");
  EXPECT_EQ(list[2].image, star);
  EXPECT_EQ(list[2].rect, Rect(10, 20, 30, 40));
}

TEST_F(GuiTest, PictureButtonRecordsItsPictureAndPlainCallsUseDefaultStyles) {
  auto next = std::make_shared<Texture>();
  next->name = "next";
  probe->draw = [&] {
    // The type of the second argument picks the overload: a texture makes a picture button, a
    // string a text button. The next two calls pass no style and must record the shared defaults.
    GUI::Button({1, 2, 3, 4}, next, GUIStyle{});
    GUI::Button({5, 6, 7, 8}, "Lerp");
    GUI::Label({9, 10, 11, 12}, "Your Score 100");
  };
  frame();
  const auto& list = drawList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].texture, "next");
  EXPECT_EQ(list[0].image, next);
  EXPECT_EQ(list[1].style, GUI::defaultButtonStyle());
  EXPECT_EQ(list[1].style.alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(list[2].style, GUI::defaultLabelStyle());
  EXPECT_EQ(list[2].text, "Your Score 100");
}

struct StyledThing : Component {
  GUIStyle pauseStyle;
};

TEST(GuiStyleFieldsTest, StyleFieldsAreSceneSettableByDottedName) {
  TypeRegistry r;
  TypeBuilder<StyledThing> b = r.add<StyledThing>("StyledThing");
  // Registers the members of the nested style under the given prefix, giving names such as
  // "pauseStyle.fontSize".
  registerStyleFields(b, "pauseStyle", &StyledThing::pauseStyle);
  const TypeInfo* t = r.find("StyledThing");
  StyledThing thing;
  const FieldInfo* size = t->findField("pauseStyle.fontSize");
  ASSERT_NE(size, nullptr);
  // The address comes back untyped, so the kind has to be Int before the cast to int* below is
  // valid.
  EXPECT_EQ(size->type->kind, FieldKind::Int);
  *static_cast<int*>(size->address(&thing)) = 20;
  EXPECT_EQ(thing.pauseStyle.fontSize, 20);
  const FieldInfo* bg = t->findField("pauseStyle.background");
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->type->resource, ResourceKind::Texture);
  // The address must point into this very object; a pointer to a copy would lose whatever a scene
  // sets.
  EXPECT_EQ(bg->address(&thing), &thing.pauseStyle.background);
  EXPECT_NE(t->findField("pauseStyle.textColor"), nullptr);
  EXPECT_NE(t->findField("pauseStyle.font"), nullptr);
}

}  // namespace
}  // namespace engine
