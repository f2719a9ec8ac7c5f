#pragma once
// A headless engine with physics and the game's types, loading the shipped
// level scenes, plus a probe into the ride's per-ride state.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/engine_state.h"
#include "physics/register_physics.h"
#include "engine/audio_source.h"
#include "engine/engine_fixture.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "engine/screen_image.h"
#include "engine/time.h"
#include "game/audio/mute.h"
#include "game/register_game_types.h"
#include "game/ride/body_trigger_cs.h"
#include "game/ride/cam_trigger.h"
#include "game/ride/camer.h"
#include "game/ride/motorcycle_controller.h"
#include "game/ride/try_again_pop.h"
#include "physics/physics_system.h"

struct RideProbe {
  static bool accelerate(const Motorcycle_Controller& m) { return m.accelerate; }
  static bool brake(const Motorcycle_Controller& m) { return m.brake; }
  static bool left(const Motorcycle_Controller& m) { return m.left; }
  static bool right(const Motorcycle_Controller& m) { return m.right; }
  static bool flip(const Motorcycle_Controller& m) { return m.flip; }
};

namespace ridetest {

using namespace engine;

class RideTest : public enginetest::EngineFixture {
 protected:
  void registerTypes(TypeRegistry& r) override {
    if (!r.find("Rigidbody")) registerPhysicsTypes(r);
    registerGameTypes(r);
  }
  void configure(EngineOptions& o) override {
    o.assetDir = std::filesystem::path(STUNTBIKE_TEST_DIR).parent_path() / "assets";
  }
  void SetUp() override {
    EngineFixture::SetUp();
    if (!engine().system<PhysicsSystem>()) engine().addSystem(createPhysicsSystem());
    resetStatics();
  }
  void TearDown() override {
    resetStatics();
    EngineFixture::TearDown();
  }
  static void resetStatics() {
    camer::savePoint1 = camer::savePoint2 = false;
    camer::helpDisplayed = camer::startingAudio = camer::gamePause = false;
    TryAgainPop::showingTryAgain = false;
    Motorcycle_Controller::crash = Motorcycle_Controller::crashed = false;
    Motorcycle_Controller::isControllable = true;
    mute::mute1 = false;
    engine::AudioListener::setVolume(1);
  }
  /// Loads a shipped level and runs its first frames (Start on every object).
  void loadLevel(const std::string& name) {
    auto r = SceneManager::LoadSceneImmediately(name);
    ASSERT_TRUE(r.ok()) << r.error();
    frames(2);
  }
  /// Closes the first-time help screen of TraxLevel-1 with a tap.
  void closeHelp() { tapAt({640, 360}); }
  Motorcycle_Controller* bike() {
    GameObject* go = GameObject::Find("Playerbike1");
    return go ? go->GetComponent<Motorcycle_Controller>() : nullptr;
  }
  Vector2 centre(const std::string& image) {
    GameObject* go = GameObject::Find(image);
    EXPECT_NE(go, nullptr) << image;
    return go ? go->GetComponent<ScreenImage>()->screenRect().center() : Vector2{};
  }
  /// The text of the last label drawn by the GUI, or "".
  std::string lastLabel() {
    std::string t;
    for (const GuiDrawCommand& c : state().gui.drawList())
      if (c.kind == GuiDrawCommand::Label) t = c.text;
    return t;
  }
};

}  // namespace ridetest
