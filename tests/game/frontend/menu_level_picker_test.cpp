// The stand-in level page: unlocked levels only, through the loading scene.

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/player_prefs.h"
#include "game/frontend/loading.h"
#include "game/register_game_types.h"
#include "game/ride/camer.h"
#include "game/state/game_enums.h"

using namespace engine;

namespace {

// Loads the menu scene, taps level buttons at computed positions and checks that a locked level
// does nothing while an unlocked one is passed to the loading scene and then loaded.
class MenuLevelPicker : public enginetest::EngineFixture {
 protected:
  void registerTypes(TypeRegistry& r) override { registerGameTypes(r); }
  // Centre of level button n (1-based) in screen pixels, origin lower left.
  Vector2 buttonCentre(int n) {
    // Must mirror the page's own layout at 1280x720. For n = 2: size 91.4, gap 18.3 and row 530.3,
    // so x is 374.9 + 109.7 + 45.7 = 530.3 and y is 720 - 420.1 = 299.9.
    const float w = 1280, h = 720, size = w / 14, gap = size / 5, row = 5 * size + 4 * gap;
    int i = n - 1;
    float x = (w - row) / 2 + static_cast<float>(i % 5) * (size + gap) + size / 2;
    float yTop = h * 0.52f + static_cast<float>(i / 5) * (size + gap) + size / 2;
    return {x, h - yTop};
  }
};

TEST_F(MenuLevelPicker, OnlyUnlockedLevelsRideAndTheyGoThroughTheLoadingScene) {
  // With two levels unlocked, button 3 is the first locked one and button 2 the last that answers.
  PlayerPrefs::SetInt(GameEnums::TotalUnlockedLevs, 2);
  camer::savePoint1 = camer::savePoint2 = true;
  ASSERT_TRUE(SceneManager::LoadSceneImmediately("MenuNew").ok());
  frames(2);
  EXPECT_FALSE(camer::savePoint1 || camer::savePoint2) << "a level chosen in the menu starts at its start";
  tapAt(buttonCentre(3));  // locked
  EXPECT_EQ(SceneManager::GetActiveScene().name, "MenuNew");
  tapAt(buttonCentre(2));
  EXPECT_EQ(Loading::levelName, "TraxLevel-2");
  // Time to enter the loading scene and pass from it into the level.
  frames(3);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "TraxLevel-2");
}

}  // namespace
