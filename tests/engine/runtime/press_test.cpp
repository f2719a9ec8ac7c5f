// Press-on-object: the topmost screen image under the primary pointer gets
// OnMouseDown; the same object gets OnMouseUp wherever the release happens.

#include <gmock/gmock.h>

#include "engine/engine_fixture.h"
#include "engine/screen_image.h"

using namespace engine;

namespace {

std::vector<std::string> g_presses;

class Presser : public Behaviour {
 public:
  void OnMouseDown() override { g_presses.push_back(name() + ":down"); }
  void OnMouseUp() override { g_presses.push_back(name() + ":up"); }
};

class PressTest : public enginetest::EngineFixture {
 protected:
  void registerTypes(TypeRegistry& r) override { r.add<Presser>("Presser"); }
  void SetUp() override {
    g_presses.clear();
    EngineFixture::SetUp();
    // Two overlapping 200 × 200 buttons at the screen centre; "front" is nearer the viewer.
    loadScene(R"({"objects": [
      {"name": "back", "position": [0.5, 0.5, 0], "scale": [0, 0, 0], "components": [
        {"type": "ScreenImage", "pixelInset": [-100, -100, 200, 200]}, {"type": "Presser"}]},
      {"name": "front", "position": [0.5, 0.5, 1], "scale": [0, 0, 0], "components": [
        {"type": "ScreenImage", "pixelInset": [0, 0, 100, 100]}, {"type": "Presser"}]}
    ]})");
    frames(1);
  }
};

TEST_F(PressTest, TopmostImageTakesThePressAndKeepsTheRelease) {
  state().input.touchDown(0, {650, 370});  // inside both
  frames(1);
  state().input.touchMove(0, {10, 10});  // far outside
  frames(1);
  state().input.touchUp(0);
  frames(1);
  EXPECT_THAT(g_presses, ::testing::ElementsAre("front:down", "front:up"));
}

TEST_F(PressTest, PressOutsideTheFrontGoesToTheImageBehindAndMissesReachNobody) {
  tapAt({560, 300});  // inside "back" only
  tapAt({5, 5});      // inside neither
  EXPECT_THAT(g_presses, ::testing::ElementsAre("back:down", "back:up"));
}

TEST_F(PressTest, HiddenObjectTakesNoPress) {
  GameObject::Find("front")->SetActive(false);
  tapAt({650, 370});
  EXPECT_THAT(g_presses, ::testing::ElementsAre("back:down", "back:up"));
}

TEST_F(PressTest, ColliderUnderThePointerGetsThePressThroughTheMainCamera) {
  loadScene(R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "crate", "components": [{"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "Presser"}]}
  ]})");
  frames(1);
  tapAt({640, 360});  // the screen centre looks straight at the crate
  tapAt({20, 20});    // a corner misses it
  EXPECT_THAT(g_presses, ::testing::ElementsAre("crate:down", "crate:up"));
}

}  // namespace
