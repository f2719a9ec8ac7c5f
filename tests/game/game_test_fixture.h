#pragma once
// The game test base with the shipped settings and a scene
// list of the start-up, menu and loading scenes (plus any test scenes a case
// writes), in a scratch asset folder that links the real pictures and sounds.
// Fake ad networks are installed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/player_prefs.h"
#include "engine/settings.h"
#include "game/audio/bike_sel_sound.h"
#include "game/audio/just_sound.h"
#include "game/audio/mute.h"
#include "game/audio/sounds.h"
#include "game/events/event_manager.h"
#include "game/frontend/loading.h"
#include "game/game_test_base.h"
#include "game/promo/load_more_games.h"
#include "game/services/fake_ads.h"
#include "game/services/game_configs.h"
#include "game/services/gs_config.h"

namespace gametest {

namespace fs = std::filesystem;

class GameTest : public GameTestBase {
 protected:
  /// Scenes a case adds to the list (name → JSON), after Startup, MenuNew and LoadingScene.
  virtual std::map<std::string, std::string> extraScenes() { return {}; }

  void configure(engine::EngineOptions& o) override {
    const fs::path real = shippedAssets();
    dir_ = fs::temp_directory_path() / ("stuntbike-game-test-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "scenes");
    for (const char* sub : {"textures", "sounds", "fonts", "prefabs", "text"})
      if (fs::exists(real / sub)) fs::create_directory_symlink(real / sub, dir_ / sub);
    fs::copy_file(real / "settings.json", dir_ / "settings.json");
    std::vector<std::string> names = {"Startup", "MenuNew", "LoadingScene"};
    for (const auto& n : names)
      fs::copy_file(real / "scenes" / (n + ".json"), dir_ / "scenes" / (n + ".json"));
    for (const auto& [n, json] : extraScenes()) {
      std::ofstream(dir_ / "scenes" / (n + ".json")) << json;
      names.push_back(n);
    }
    // The game's layer names come with the shipped scene list.
    nlohmann::json index = nlohmann::json::parse(std::ifstream(real / "scenes" / "index.json"));
    index["scenes"] = names;
    std::ofstream(dir_ / "scenes" / "index.json") << index.dump();
    o.assetDir = dir_;
  }
  void SetUp() override {
    GameTestBase::SetUp();
    ASSERT_TRUE(engine::Settings::Load(dir_ / "settings.json").ok());
    fakes = std::make_unique<FakeServices>();
    fakes->install();
  }
  void TearDown() override {
    GameTestBase::TearDown();
    ads::install(ads::makeEmptyServices());  // the fakes go with the case that made them
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& assetDir() const { return dir_; }

  std::unique_ptr<FakeServices> fakes;

 private:
  fs::path dir_;
};

}  // namespace gametest
