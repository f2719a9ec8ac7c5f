// The start-up and loading scenes, the loading-screen animation and the sizing components.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/camera.h"
#include "engine/screen_image.h"
#include "engine/text_mesh.h"
#include "engine/tween.h"
#include "game/game_test_fixture.h"

namespace gametest {
namespace {

using namespace engine;

// Each case loads a scene, either from the scene list or from inline JSON, then moves game time on
// and checks what the components left behind: the active scene, image insets, colours, text or log
// lines. Timed behaviour is checked just before and just after its moment, so a change of delay in
// either direction fails. The loading scene takes its target from the static Loading::levelName,
// which a case must therefore set before loading it.
class Frontend : public GameTest {
 protected:
  // GameTest::configure writes these to the scratch scene list during set-up, so a load of
  // TraxLevel-4 can succeed while TraxLevel-99 stays unknown.
  std::map<std::string, std::string> extraScenes() override {
    return {{"TraxLevel-4", R"({"objects": [{"name": "level4"}]})"}};
  }
  // The object must be active and carry a ScreenImage, since neither lookup is checked for null.
  Rect inset(const char* name) { return obj(name)->GetComponent<ScreenImage>()->pixelInset; }
};

TEST_F(Frontend, StartupCoversTheScreenAndTheFacadeMovesOnAfterOneSecondOnlyOnce) {
  loadNamed("Startup");
  EXPECT_EQ(inset("StartupImage"), (Rect{0, 0, 1280, 720}));
  advance(0.9);
  EXPECT_EQ(scene(), "Startup");
  advance(0.2);
  ASSERT_EQ(scene(), "MenuNew");
  // A second load of MenuNew would leave the scene name the same but build a new MenuPage, so the
  // instance ID is what gives a reload away.
  const int menuId = obj("MenuPage")->GetInstanceID();
  // This brings the total to 4.1 s, past the point where a 3 s call would have fired.
  advance(3);
  EXPECT_EQ(obj("MenuPage")->GetInstanceID(), menuId) << "the start-up's own 3 s call was dropped with it";
}

TEST_F(Frontend, WithoutTheFacadeTheStartupLoadsTheMenuAfterThreeSeconds) {
  loadScene(R"({"objects": [{"name": "pic", "scale": [0, 0, 0], "components": [
    {"type": "ScreenImage", "texture": "backgrounds/startup"}, {"type": "AdsetupToMenu", "loadingImg": "pic"}]}]})");
  advance(2.9);
  EXPECT_NE(scene(), "MenuNew");
  advance(0.2);
  EXPECT_EQ(scene(), "MenuNew");
}

TEST_F(Frontend, TheLoadingSceneLoadsTheNamedSceneAfterOneFrame) {
  for (const char* target : {"TraxLevel-4", "MenuNew"}) {
    Loading::levelName = target;
    loadNamed("LoadingScene");
    frames(1);
    EXPECT_EQ(scene(), target);
    EXPECT_EQ(Loading::levelName, target) << "the name is neither checked nor cleared";
  }
}

TEST_F(Frontend, AnUnknownSceneNameKeepsTheLoadingPictureUpQuietly) {
  Loading::levelName = "TraxLevel-99";
  loadNamed("LoadingScene");
  // Cleared after the load, so that only lines logged during the 30 waiting frames count.
  Debug::ClearLog();
  frames(30);
  EXPECT_EQ(scene(), "LoadingScene");
  EXPECT_EQ(inset("Loading"), (Rect{0, 0, 1280, 720}));
  EXPECT_TRUE(Debug::Lines().empty());
}

TEST_F(Frontend, SizingComponentsFitTheirImagesToA1280x720Screen) {
  loadScene(R"({"objects": [
    {"name": "Loading", "scale": [0, 0, 0], "components": [{"type": "ScreenImage"}]},
    {"name": "Title", "scale": [0, 0, 0], "components": [{"type": "ScreenImage"}]},
    {"name": "helpClose", "scale": [0, 0, 0], "components": [{"type": "ScreenImage"}]},
    {"name": "sizer", "components": [{"type": "gcImage"}, {"type": "helpPop"}]}]})");
  frames(1);
  EXPECT_EQ(inset("Loading"), (Rect{0, 0, 1280, 720}));
  // A third of the screen each way: 1280 / 3 is 426.67, expected here as 426, and 720 / 3 is 240.
  EXPECT_EQ(inset("Title"), (Rect{0, 0, 426, 240}));
  const Rect h = inset("helpClose");
  EXPECT_FLOAT_EQ(h.x, 1280 / -8.5f);
  EXPECT_FLOAT_EQ(h.y, -288);
  EXPECT_FLOAT_EQ(h.width, 1280);
  EXPECT_FLOAT_EQ(h.height, 720 / 0.7f);
}

TEST_F(Frontend, AMissingImageIsReportedByName) {
  loadScene(R"({"objects": [{"name": "sizer", "components": [{"type": "helpPop"}]}]})");
  frames(1);
  EXPECT_TRUE(logged("helpPop: the scene has no screen image \"helpClose\""));
}

TEST_F(Frontend, TheLoadingAnimationCountsDotsSpinsAndTurnsTheCameraWhite) {
  loadScene(R"({"objects": [
    {"name": "cam", "tag": "MainCamera", "components": [{"type": "Camera"}]},
    {"name": "text", "components": [{"type": "TextMesh", "text": "x"}]},
    {"name": "logo", "scale": [0, 0, 0], "components": [{"type": "ScreenImage", "color": [0.5, 0.5, 0.5, 0.5]}]},
    {"name": "badge", "scale": [0, 0, 0], "components": [{"type": "ScreenImage", "color": [0.5, 0.5, 0.5, 0.5]}]},
    {"name": "wheel", "components": [{"type": "PromiseLoading", "zeltologo": "logo", "plystore": "badge",
      "loadingTxt": "text", "thisCam": "cam"}]}]})");
  TextMesh* text = obj("text")->GetComponent<TextMesh>();
  Camera* cam = obj("cam")->GetComponent<Camera>();
  EXPECT_EQ(text->text, "Loading.");
  EXPECT_FLOAT_EQ(obj("logo")->GetComponent<ScreenImage>()->color.a, 0) << "the logo starts faded out";
  advance(0.3);
  EXPECT_EQ(cam->backgroundColor, Color::white());
  EXPECT_EQ(text->color, Color::black());
  EXPECT_FLOAT_EQ(obj("badge")->GetComponent<ScreenImage>()->color.a, 0);
  advance(2.0);
  EXPECT_NEAR(obj("logo")->GetComponent<ScreenImage>()->color.a, 0.5f, 1e-3);

  // Dots: 1 s → two, 1.5 s → three, 2 s → one again, then every 1.5 s around.
  std::string seen;
  for (int i = 0; i < 6; ++i) {
    // "Loading" has seven characters, so what remains is the dot count; "Loading.." gives 2.
    seen += std::to_string(text->text.size() - 7);
    advance(0.5);
  }
  EXPECT_EQ(seen, "123123") << "from 2.3 s on, just after the reset at 2 s";

  const float z = obj("wheel")->transform()->localEulerAngles().z;
  frames(10, 0.1);
  // Ten frames turn the wheel back 30 degrees. Adding 360 before the remainder keeps the expected
  // angle from going negative: a start of 10 gives 340.
  EXPECT_NEAR(obj("wheel")->transform()->localEulerAngles().z, std::fmod(z - 30 + 360, 360.0f), 1e-2)
      << "3 degrees a frame whatever the frame time";
}

}  // namespace
}  // namespace gametest
