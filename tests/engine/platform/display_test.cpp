// The display facade over the headless stand-in backend: what a change does to
// the screen, what it refuses, and what it remembers.

#include "engine/display.h"

#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/engine_fixture.h"

namespace engine {
namespace {

class DisplayTest : public enginetest::EngineFixture {};

TEST_F(DisplayTest, AChangeMovesTheScreenAndIsRemembered) {
  struct Case {
    WindowMode mode;
    int w, h;
    int screenW, screenH;
  } cases[] = {
      {WindowMode::Windowed, 1000, 600, 1000, 600},    // any window size
      {WindowMode::Fullscreen, 1024, 768, 1024, 768},  // one of the display's modes
      {WindowMode::Borderless, 800, 600, 1920, 1080},  // always the desktop's size
  };
  // Counted from wherever the history stands; the pre-increment below then demands exactly one new
  // entry per change, so three cases end at the starting size plus 3.
  size_t changes = Display::history().size();
  for (const Case& c : cases) {
    // Starting from the current settings keeps every field the case does not name.
    DisplaySettings s = Display::current();
    s.mode = c.mode;
    s.width = c.w;
    s.height = c.h;
    ASSERT_TRUE(Display::apply(s).ok()) << windowModeName(c.mode);
    EXPECT_EQ(Screen::width(), c.screenW) << windowModeName(c.mode);
    EXPECT_EQ(Screen::height(), c.screenH) << windowModeName(c.mode);
    // The settings keep what was asked for, not what the screen became: borderless still reads 800
    // by 600 here while the screen is 1920 by 1080.
    EXPECT_EQ(Display::current(), s);
    EXPECT_EQ(Display::history().size(), ++changes);
  }
}

TEST_F(DisplayTest, ARefusedChangeLeavesEverythingAsItWas) {
  const DisplaySettings before = Display::current();
  const int w = Screen::width(), h = Screen::height();
  // Each bad request spoils a copy of the working settings in one respect, so a refusal can be
  // traced to it: a fullscreen size the display lacks, a width of 8, or a negative frame cap.
  DisplaySettings noSuchMode = before;
  noSuchMode.mode = WindowMode::Fullscreen;
  noSuchMode.width = 1000;
  noSuchMode.height = 601;
  DisplaySettings tiny = before;
  tiny.width = 8;
  DisplaySettings badCap = before;
  badCap.frameCap = -5;
  for (const DisplaySettings& s : {noSuchMode, tiny, badCap}) {
    auto r = Display::apply(s);
    ASSERT_FALSE(r.ok());
    EXPECT_FALSE(r.error().empty());
    EXPECT_EQ(Display::current(), before);
    EXPECT_EQ(Screen::width(), w);
    EXPECT_EQ(Screen::height(), h);
  }
  // Holds only if the history starts empty for each test, since nothing here is applied
  // successfully.
  EXPECT_TRUE(Display::history().empty());
}

TEST_F(DisplayTest, ModeNamesReadBack) {
  for (WindowMode m : {WindowMode::Windowed, WindowMode::Fullscreen, WindowMode::Borderless})
    EXPECT_EQ(parseWindowMode(windowModeName(m)), m);
  // Names must match exactly, capitals included; an unknown one gives no value, not a default
  // mode.
  EXPECT_EQ(parseWindowMode("Windowed"), std::nullopt);
  EXPECT_EQ(parseWindowMode(""), std::nullopt);
}

}  // namespace
}  // namespace engine
