// Registering the game's types gives an engine every folder's components and
// leaves the run alone; only starting a run puts the run-wide state back.

#include <gtest/gtest.h>

#include <functional>

#include "game/frontend/loading.h"
#include "game/frontend/selected_bike_data.h"
#include "game/game_test_base.h"
#include "game/legacy/bikemove.h"
#include "game/legacy/newbike.h"
#include "game/register_game_types.h"
#include "game/results/gamewinfinal.h"
#include "game/results/level_complete.h"
#include "game/ride/camer.h"
#include "game/ride/motorcycle_controller.h"
#include "game/services/gs_config.h"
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

// Statics whose first value is not a type's zero, from classes whose statics are one struct or
// per-instantiation structs of a shared template: a scene load keeps what a ride left, a run's
// start brings back the first ride's values.
TEST_F(GameRunTest, SceneLoadsKeepTheSharedStaticsAndARunStartResetsThem) {
  struct Case {
    const char* what;
    std::function<void()> leave;    // what a ride leaves behind
    std::function<bool()> isLeft;   // still as the ride left it
    std::function<bool()> isFirst;  // as a first ride finds it
  };
  const Case cases[] = {
      {"Motorcycle_Controller::isControllable", [] { Motorcycle_Controller::isControllable = false; },
       [] { return !Motorcycle_Controller::isControllable; },
       [] { return Motorcycle_Controller::isControllable; }},
      {"Motorcycle_Controller::direction", [] { Motorcycle_Controller::direction = -1; },
       [] { return Motorcycle_Controller::direction == -1; },
       [] { return Motorcycle_Controller::direction == 1; }},
      {"bikemove_3::levecompletecheck", [] { bikemove_3::levecompletecheck = 4; },
       [] { return bikemove_3::levecompletecheck == 4 && bikemove::levecompletecheck == 1; },
       [] { return bikemove_3::levecompletecheck == 1; }},
      {"newbike1::isair and accelarate", [] { newbike1::isair = newbike1::accelarate = true; },
       [] { return newbike1::isair && newbike1::accelarate && !newbike::isair; },
       [] { return !newbike1::isair && !newbike1::accelarate; }},
      {"LevelComplete::nextLevel", [] { LevelComplete::nextLevel = "TraxLevel-5"; },
       [] { return LevelComplete::nextLevel == "TraxLevel-5" && gamewinfinal::nextLevel.empty(); },
       [] { return LevelComplete::nextLevel.empty(); }},
      {"Loading::levelName", [] { Loading::levelName = "TraxLevel-3"; },
       [] { return Loading::levelName == "TraxLevel-3"; }, [] { return Loading::levelName.empty(); }},
      {"GSConfig::ACH_5", [] { GSConfig::ACH_5 = "ach5"; }, [] { return GSConfig::ACH_5 == "ach5"; },
       [] { return GSConfig::ACH_5.empty(); }},
  };
  startGameRun();
  for (const Case& c : cases) c.leave();
  loadScene(R"({"objects": [{"name": "empty"}]})");
  frames(2);
  for (const Case& c : cases) EXPECT_TRUE(c.isLeft()) << c.what << " after a scene load";
  startGameRun();
  for (const Case& c : cases) EXPECT_TRUE(c.isFirst()) << c.what << " as a run starts";
}

// One type of each folder: a folder left out of the list loses all of its types.
TEST_F(GameRunTest, EveryFolderRegistersItsTypes) {
  for (const char* name : {"rideTracker", "camer", "Motorcycle_Controller", "truckCarrier", "LevelComplete",
                           "OptionsPage", "MenuPage", "loadMoreGames", "EventManager", "RideSounds",
                           "GameConfigs", "start", "newbike1", "multitouchdemo", "tiltleft"})
    EXPECT_NE(state().core.types.find(name), nullptr) << name;
}

}  // namespace
