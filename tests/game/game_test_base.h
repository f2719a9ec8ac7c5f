#pragma once
// The base of every game test: a headless engine on the shipped assets with the
// game's types registered (which starts a run, so the game's run-wide state is
// back at its program-start values), optionally a physics world, and helpers that
// read like the game: load a shipped scene, advance, tap an image or a GUI button,
// press keys and touches, read the log, the GUI and the screen texts. Cases that
// run the whole game (its executable or its runner) build on GameRunTest instead,
// which starts no engine of its own.
//
// The engine's own state belongs to the engine, so a case resets none of it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/application.h"
#include "engine/audio_source.h"
#include "engine/debug.h"
#include "engine/engine_fixture.h"
#include "engine/game_object.h"
#include "engine/gui.h"
#include "engine/scene_manager.h"
#include "engine/screen_image.h"
#include "engine/screen_text.h"
#include "engine/settings.h"
#include "game/register_game_types.h"
#include "game/run_state.h"
#include "game/start_game_run.h"
#include "physics/physics_system.h"
#include "physics/register_physics.h"
#include "runtime/engine_state.h"

namespace gametest {

/// The shipped assets folder (the repository's assets/).
inline std::filesystem::path shippedAssets() {
  return std::filesystem::path(STUNTBIKE_TEST_DIR).parent_path() / "assets";
}

/// The bytes of the file at `path` ("" when it cannot be read).
inline std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
/// The JSON document in `path`; a discarded value when the file is missing or is not JSON.
inline nlohmann::json readJsonFile(const std::filesystem::path& path) {
  return nlohmann::json::parse(fileText(path), nullptr, false);
}
/// An input script's `at` lines with every time `delay` seconds later (other lines dropped): the same
/// ride, started later.
inline std::string delayedScript(const std::string& script, double delay) {
  std::ostringstream out;
  out.precision(17);
  std::istringstream in(script);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("at ", 0) != 0) continue;
    const size_t sp = line.find(' ', 3);
    out << "at " << std::stod(line.substr(3, sp - 3)) + delay << line.substr(sp) << "\n";
  }
  return out.str();
}
/// The text of the shipped scene `name` (assets/scenes/NAME.json).
inline std::string shippedSceneText(const std::string& name) {
  return fileText(shippedAssets() / "scenes" / (name + ".json"));
}

class GameTestBase : public enginetest::EngineFixture {
 protected:
  /// Override to give the engine a physics world (rides, track pieces, legacy bikes).
  virtual bool wantsPhysics() const { return false; }
  /// False for cases that run the game through its runner or executable, which start engines of their own.
  virtual bool startsEngine() const { return true; }

  void registerTypes(engine::TypeRegistry& r) override {
    if (wantsPhysics() && !r.find("Rigidbody")) engine::registerPhysicsTypes(r);
    registerGameTypes(r);
    startGameRun();
  }
  void configure(engine::EngineOptions& o) override {
    // The shipped assets, whatever folder an earlier test left the engine pointing at.
    o.assetDir = shippedAssets();
  }
  void SetUp() override {
    if (!startsEngine()) {
      engine::Debug::SetEcho(false);
      engine::Debug::ClearLog();
      return;
    }
    EngineFixture::SetUp();
    if (wantsPhysics() && !engine().system<engine::PhysicsSystem>())
      engine().addSystem(engine::createPhysicsSystem());
  }
  void TearDown() override { EngineFixture::TearDown(); }

  /// The game's run-wide state as a new run starts it, in this engine (a case looping over first rides).
  static void startRunAgain() { resetRunState(); }

  // ---- scenes ----

  /// The active scene's name.
  std::string scene() { return engine::SceneManager::GetActiveScene().name; }
  /// Loads a scene of the list now; fails the test on an error.
  void loadNamed(const std::string& name) {
    auto r = engine::SceneManager::LoadSceneImmediately(name);
    ASSERT_TRUE(r.ok()) << r.error();
  }
  /// Loads a shipped level and runs its first frames (Start on every object).
  void loadLevel(const std::string& name) {
    loadNamed(name);
    frames(2);
  }
  /// The scene asked for last: the one loaded, or one the list does not hold yet (the load is logged).
  bool asked(const std::string& name) { return scene() == name || logged("no scene \"" + name + "\""); }
  /// The active object `name`, or nullptr.
  engine::GameObject* obj(const std::string& name) { return engine::GameObject::Find(name); }

  // ---- screen images and texts ----

  /// The screen image on the active object `name` (fails the test when missing).
  engine::ScreenImage* image(const std::string& name) {
    engine::GameObject* go = obj(name);
    EXPECT_NE(go, nullptr) << name;
    return go ? go->GetComponent<engine::ScreenImage>() : nullptr;
  }
  /// The centre of that image's on-screen rectangle (screen pixels).
  engine::Vector2 centre(const std::string& name) {
    engine::ScreenImage* img = image(name);
    return img ? img->screenRect().center() : engine::Vector2{};
  }
  /// A tap at the middle of the image `name`.
  void tapImage(const std::string& name) {
    if (image(name)) tapAt(centre(name));
  }
  /// The text on the object `name`, or "<no text>".
  std::string text(const std::string& name) {
    engine::GameObject* go = obj(name);
    engine::ScreenText* t = go ? go->GetComponent<engine::ScreenText>() : nullptr;
    return t ? t->text : "<no text>";
  }

  // ---- the GUI drawn in the last frame ----

  /// The text of the last label drawn, or "".
  std::string lastLabel() {
    std::string t;
    for (const engine::GuiDrawCommand& c : state().gui.drawList())
      if (c.kind == engine::GuiDrawCommand::Label) t = c.text;
    return t;
  }
  /// The button drawn with `text`, or a zero rectangle (GUI pixels, origin top left).
  engine::Rect guiButton(const std::string& text) {
    for (const engine::GuiDrawCommand& c : state().gui.drawList())
      if (c.kind == engine::GuiDrawCommand::Button && c.text == text) return c.rect;
    return engine::Rect{0, 0, 0, 0};
  }
  bool shows(const std::string& text) { return guiButton(text).width > 0; }
  /// A press at the middle of a GUI button.
  void pressGui(const std::string& text) {
    const engine::Rect r = guiButton(text);
    ASSERT_GT(r.width, 0) << "no button \"" << text << "\"";
    tapAt({r.x + r.width / 2, static_cast<float>(engine::Screen::height()) - (r.y + r.height / 2)});
  }

  // ---- input ----

  /// Holds `key` down for one frame and lets it go the next.
  void pressKey(const std::string& key) {
    state().input.keyDown(key);
    frames(1);
    state().input.keyUp(key);
    frames(1);
  }
  void touchDown(int finger, engine::Vector2 p) { state().input.touchDown(finger, p); }
  void touchMove(int finger, engine::Vector2 p) { state().input.touchMove(finger, p); }
  void touchUp(int finger) { state().input.touchUp(finger); }

  // ---- the log ----

  /// Number of log lines that contain `needle`.
  static int linesWith(const std::string& needle) {
    int n = 0;
    for (const engine::LogLine& l : engine::Debug::Lines()) n += l.text.find(needle) != std::string::npos;
    return n;
  }
};

/// The base for cases that run the whole game (the executable, or the runner in this process): no engine
/// of the case's own, since a run starts its own.
class GameRunTest : public GameTestBase {
 protected:
  bool startsEngine() const override { return false; }
};

}  // namespace gametest
