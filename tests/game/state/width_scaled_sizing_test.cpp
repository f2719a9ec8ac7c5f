// Width-scaled sizing and the fit rule: images keep their aspect ratio and scale with
// the screen width; "bg" images cover the screen; a zero-sized image keeps its
// rectangle and says so once.

#include "game/state/width_scaled_sizing.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/application.h"
#include "engine/screen_image.h"
#include "engine/transform.h"
#include "game/game_test_base.h"

namespace {

using namespace engine;

class Sizing : public gametest::GameTestBase {
 protected:
  // Makes a fresh object for each case, so no rectangle is scaled twice. The tag matters because
  // it selects between scaling and covering.
  ScreenImage* image(const char* tag, Rect inset) {
    GameObject* go = GameObject::Create("img");
    go->tag = tag;
    auto* img = go->AddComponent<ScreenImage>();
    img->pixelInset = inset;
    return img;
  }
};

TEST_F(Sizing, TheFitRuleScalesByTheWidthCentresAndCoversForBackgrounds) {
  struct Case {
    int w, h;
    const char* tag;
    Rect authored, expected;
  };
  // The factor is the screen width over 1280, and the result is centred by an inset of minus half
  // its size. At 640 wide, 200 x 100 becomes 100 x 50 at (-50, -25); at 2560 x 1080 the factor is
  // 2, whatever the height. A "bg" image takes the whole screen, and 1025 / 2 gives 512, not
  // 512.5.
  const Case cases[] = {
      {1280, 720, "Untagged", {0, 0, 200, 100}, {-100, -50, 200, 100}},
      {640, 480, "Untagged", {0, 0, 200, 100}, {-50, -25, 100, 50}},
      {2560, 1080, "Untagged", {0, 0, 120, 120}, {-120, -120, 240, 240}},
      {1025, 769, "bg", {0, 0, 10, 10}, {-512, -384, 1025, 769}},  // integer halves
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    // Must come before fitToScreen, which is not passed a size and so depends on the current
    // screen.
    Screen::setSize(c.w, c.h);
    ScreenImage* img = image(c.tag, c.authored);
    WidthScaledSizing sizing;
    fitToScreen(*img, sizing, "test");
    EXPECT_FLOAT_EQ(img->pixelInset.x, c.expected.x);
    EXPECT_FLOAT_EQ(img->pixelInset.y, c.expected.y);
    EXPECT_FLOAT_EQ(img->pixelInset.width, c.expected.width);
    EXPECT_FLOAT_EQ(img->pixelInset.height, c.expected.height);
  }
}

// The menu's and the results' sizing: the same as the width's up to 16:9; wider, by the height, with a
// page-wide band still spanning the screen.
TEST_F(Sizing, ThePageCappedFitSizesWideScreensByTheirHeight) {
  struct Case {
    int w, h;
    Rect authored, expected;
  };
  const Case cases[] = {
      {1280, 720, {0, 0, 130, 130}, {-65, -65, 130, 130}},
      {1024, 768, {0, 0, 130, 130}, {-52, -52, 104, 104}},         // 4:3: by the width, as before
      {1280, 800, {0, 0, 1280, 192}, {-640, -96, 1280, 192}},      // 16:10: by the width, as before
      {2560, 1080, {0, 0, 130, 130}, {-97.5f, -97.5f, 195, 195}},  // 21:9: by the height (1.5, not 2)
      {2560, 1080, {0, 0, 1280, 192}, {-1280, -144, 2560, 288}},   // a band keeps the screen's width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " " + std::to_string(c.authored.width));
    Screen::setSize(c.w, c.h);
    ScreenImage* img = image("Untagged", c.authored);
    WidthScaledSizing sizing;
    fitToScreen(*img, sizing, "test", FitScale::PageCapped);
    EXPECT_FLOAT_EQ(img->pixelInset.x, c.expected.x);
    EXPECT_FLOAT_EQ(img->pixelInset.y, c.expected.y);
    EXPECT_FLOAT_EQ(img->pixelInset.width, c.expected.width);
    EXPECT_FLOAT_EQ(img->pixelInset.height, c.expected.height);
  }
}

TEST_F(Sizing, AZeroSidedImageKeepsItsRectangleWithOneLine) {
  struct Case {
    Rect authored;
    const char* line;
  };
  for (Case c :
       {Case{{3, 4, 0, 100},
             "test (\"img\"): an image authored 0 x 100 px cannot be scaled; it keeps its rectangle"},
        Case{{3, 4, 100, 0},
             "test (\"img\"): an image authored 100 x 0 px cannot be scaled; it keeps its rectangle"}}) {
    const Rect authored = c.authored;
    Debug::ClearLog();
    ScreenImage* img = image("Untagged", authored);
    WidthScaledSizing sizing;
    fitToScreen(*img, sizing, "test");
    EXPECT_EQ(img->pixelInset, authored);
    EXPECT_EQ(Debug::Count(c.line), 1);
  }
}

// Whatever the working values, the steps' outcome is the authored size times W / pageres at every screen
// width, the aspect ratio kept, and the minimum screen width cancels out.
TEST(WidthScaledSteps, ScaleTheAuthoredSizeByTheScreenWidthOverThePage) {
  struct Case {
    float width, height, pageres;
  };
  const Case cases[] = {{300, 110, 1280}, {64, 256, 1280}, {1280, 192, 1280}, {300, 110, 960}};
  for (const Case& c : cases) {
    for (float minscreen : {480.f, 720.f}) {
      for (float W : {640.f, 1024.f, 1280.f, 1920.f, 2560.f}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " page " +
                     std::to_string(c.pageres) + " min " + std::to_string(minscreen) + " W " +
                     std::to_string(W));
        WidthScaledSizing s;
        s.buttoncalculations(c.width, c.height, c.pageres, minscreen);
        EXPECT_NEAR(s.scaledWidth(W), c.width * W / c.pageres, 1e-3f);
        EXPECT_NEAR(s.scaledHeight(W), c.height * W / c.pageres, 1e-3f);
      }
    }
  }
}

// On screen: a fitted 300 × 110 button at several screen widths is as big as it was on the 1280 page
// times the width's share, wherever its anchor is.
TEST_F(Sizing, AFittedImageIsItsAuthoredSizeTimesTheWidthsShareOnScreen) {
  for (int W : {640, 1024, 1280, 1920}) {
    SCOPED_TRACE(W);
    Screen::setSize(W, W * 9 / 16);
    ScreenImage* img = image("Untagged", {0, 0, 300, 110});
    img->gameObject()->transform()->setPosition({0.25f, 0.75f, 0});
    img->gameObject()->transform()->setLocalScale(
        {0, 0, 0});  // a screen image at rest: its inset alone sizes it
    WidthScaledSizing sizing;
    fitToScreen(*img, sizing, "test");
    const Rect r = img->screenRect();
    EXPECT_NEAR(r.width, 300.f * W / 1280, 1e-3f);
    EXPECT_NEAR(r.height, 110.f * W / 1280, 1e-3f);
    EXPECT_NEAR(r.center().x, 0.25f * W, 1e-3f);
    EXPECT_NEAR(r.center().y, 0.75f * (W * 9 / 16), 1e-3f);
  }
}

}  // namespace
