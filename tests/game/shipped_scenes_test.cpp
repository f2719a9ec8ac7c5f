// Every shipped scene of the scene list and every shipped prefab loads
// without an error, with the game's real component types.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene_manager.h"
#include "game/game_test_base.h"

using namespace engine;

namespace {

class ShippedAssets : public gametest::GameTestBase {};

TEST_F(ShippedAssets, EverySceneOfTheListLoads) {
  int n = SceneManager::sceneCountInBuildSettings();
  ASSERT_GT(n, 0) << "assets/scenes/index.json lists no scene";
  for (int i = 0; i < n; ++i) {
    Scene s = SceneManager::GetSceneByBuildIndex(i);
    auto r = SceneManager::LoadSceneImmediately(s.name);
    EXPECT_TRUE(r.ok()) << s.name << ": " << r.error();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, i);
    frames(2);  // Start and a first Update on every object
  }
}

TEST_F(ShippedAssets, EveryPrefabInstantiates) {
  auto dir = Resources::assetDir() / "prefabs";
  ASSERT_TRUE(std::filesystem::is_directory(dir));
  // Bike prefabs reach the level's button images by name: create them in a level.
  if (SceneManager::GetSceneByName("TraxLevel-1").isValid()) {
    auto r = SceneManager::LoadSceneImmediately("TraxLevel-1");
    ASSERT_TRUE(r.ok()) << r.error();
  }
  for (auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    std::string name = entry.path().stem().string();
    Debug::ClearLog();
    GameObject* go = Instantiate(name);
    EXPECT_NE(go, nullptr) << name << ": " << (Debug::Lines().empty() ? "" : Debug::Lines().back().text);
    if (go) Destroy(go);
    frames(1);
  }
}

}  // namespace
