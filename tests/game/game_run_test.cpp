// Registering the game's types gives an engine every folder's components and
// leaves the run alone; only starting a run puts the run-wide state back.

#include <gtest/gtest.h>

#include "game/frontend/selected_bike_data.h"
#include "game/game_test_base.h"
#include "game/register_game_types.h"
#include "game/ride/camer.h"
#include "game/start_game_run.h"

namespace {

class GameRunTest : public gametest::GameTestBase {
 protected:
  // Registration only: the case starts the run itself, when it wants one.
  void registerTypes(engine::TypeRegistry& r) override { registerGameTypes(r); }
  void SetUp() override {
    // Left over from an earlier ride of the same process.
    camer::savePoint1 = true;
    selectedBikeData::selectedbike = "Playerbike3";
    GameTestBase::SetUp();
  }
  void TearDown() override {
    GameTestBase::TearDown();
    startGameRun();
  }
};

TEST_F(GameRunTest, RegisteringStartsNoRunAndStartingOneResetsTheRunWideState) {
  EXPECT_TRUE(camer::savePoint1);
  EXPECT_EQ(selectedBikeData::selectedbike, "Playerbike3");
  startGameRun();
  EXPECT_FALSE(camer::savePoint1);
  EXPECT_EQ(selectedBikeData::selectedbike, "");
}

// One type of each folder: a folder left out of the list loses all of its types.
TEST_F(GameRunTest, EveryFolderRegistersItsTypes) {
  for (const char* name :
       {"rideTracker", "camer", "Motorcycle_Controller", "truckCarrier", "LevelComplete", "OptionsPage", "MenuPage",
        "loadMoreGames", "EventManager", "RideSounds", "GameConfigs", "start", "newbike1", "multitouchdemo", "tiltleft"})
    EXPECT_NE(state().core.types.find(name), nullptr) << name;
}

}  // namespace
