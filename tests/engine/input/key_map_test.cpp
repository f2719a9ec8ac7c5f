// The key map between devices and the game: what a device key reports, what a
// release gives back after the map changed, what scripts and recordings carry,
// and the modal page hook's place after the capture hook.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "input/input_recorder.h"
#include "input/input_script.h"
#include "input_test_util.h"

namespace engine {
namespace {

class KeyMapTest : public InputFixture {
 protected:
  // The keys held after one frame, among those the tests use.
  std::vector<std::string> held() {
    std::vector<std::string> out;
    for (const char* k : {"Up", "W", "I", "Return", "GamepadA", "GamepadRightTrigger"})
      if (input.getKey(k)) out.push_back(k);
    return out;
  }
};

TEST_F(KeyMapTest, DeviceKeysReportWhatTheMapSays) {
  input.setKeyMap({{"I", {"Up"}},                         // rebound
                   {"Up", {}},                            // moved away: reports nothing
                   {"GamepadA", {"Return", "GamepadA"}},  // one press, two names
                   {"w", {"W"}}});                        // any spelling of a key name
  struct Case {
    const char* device;
    std::vector<std::string> held;
  } cases[] = {
      {"I", {"Up"}},
      {"Up", {}},
      {"GamepadA", {"Return", "GamepadA"}},
      {"W", {"W"}},
      {"GamepadRightTrigger", {"GamepadRightTrigger"}},  // not in the map: itself
  };
  for (const Case& c : cases) {
    input.deviceKeyDown(c.device);
    input.update();
    EXPECT_EQ(held(), c.held) << c.device;
    input.deviceKeyUp(c.device);
    input.update();
    EXPECT_EQ(held(), std::vector<std::string>{}) << c.device << " released";
  }
}

TEST_F(KeyMapTest, AReleaseGivesBackWhatItsPressGaveWhateverTheMapIsNow) {
  input.setKeyMap({{"I", {"Up"}}});
  input.deviceKeyDown("I");
  input.update();
  input.setKeyMap({});  // while I is held
  input.deviceKeyDown("Up");
  input.update();
  input.deviceKeyUp("I");
  input.update();
  EXPECT_TRUE(input.getKey("Up")) << "the Up key itself still holds Up";
  EXPECT_FALSE(input.getKey("I")) << "I never reported itself";
  input.deviceKeyUp("Up");
  input.update();
  EXPECT_FALSE(input.getKey("Up"));
}

TEST_F(KeyMapTest, RecordingsAndScriptsCarryTheGamesNamesOnly) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("stuntbike_keymap_" + std::to_string(::getpid()) + ".input"))
          .string();
  InputRecorder rec;
  ASSERT_TRUE(rec.open(path).ok());
  input.setObserver(&rec);
  input.setKeyMap({{"I", {"Up"}}, {"Up", {}}});
  auto script = InputScript::parse(
      "at 0 device I down\n"
      "at 0 device Up down\n"
      "at 0 key Return down\n"  // a script's own key lines are the game's names already
      "at 0.5 device I up\n",
      "map.input");
  ASSERT_TRUE(script.ok()) << script.error();
  std::vector<std::vector<std::string>> live;
  for (double t : {0.25, 0.5, 0.75}) {
    rec.beginFrame(0.25, t);
    script->apply(t, input, {});
    input.update();
    live.push_back(held());
  }
  input.setObserver(nullptr);
  ASSERT_TRUE(rec.close().ok());
  EXPECT_EQ(live[0], (std::vector<std::string>{"Up", "Return"}));
  EXPECT_EQ(live[1], (std::vector<std::string>{"Return"}));

  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find(" I "), std::string::npos) << text.str();
  EXPECT_EQ(text.str().find("device"), std::string::npos) << text.str();

  // The recording replays the same frames with no key map at all.
  auto recorded = InputScript::loadFile(path);
  ASSERT_TRUE(recorded.ok()) << recorded.error();
  std::vector<std::vector<std::string>> replayed;
  {
    enginetest::ScopedContext replay;  // a second run, with no key map
    InputSystem& again = InputSystem::current();
    double t = 0;
    while (auto dt = recorded->nextFrameTime()) {
      t += *dt;
      recorded->apply(t, again, {});
      again.update();
      std::vector<std::string> h;
      for (const char* k : {"Up", "W", "I", "Return", "GamepadA", "GamepadRightTrigger"})
        if (again.getKey(k)) h.push_back(k);
      replayed.push_back(h);
    }
  }
  EXPECT_EQ(replayed, live);
  std::remove(path.c_str());
}

TEST_F(KeyMapTest, ADeviceLineNeedsAKnownKeyAndAnAction) {
  for (const char* bad : {"at 0 device Banana down\n", "at 0 device I sideways\n", "at 0 device\n"}) {
    auto s = InputScript::parse(bad, "bad.input");
    ASSERT_FALSE(s.ok()) << bad;
    EXPECT_NE(s.error().find("bad.input:1:"), std::string::npos) << s.error();
  }
}

TEST_F(KeyMapTest, ThePageHookRunsOnlyWhenTheCaptureHookLeftTheFrame) {
  int pageRuns = 0;
  bool cardUp = false;
  bool pageSawKey = false;
  input.setCaptureHook([&] {
    if (cardUp) input.capture();
  });
  input.setPageHook([&] {
    ++pageRuns;
    pageSawKey = input.getKeyDown("Return");
    input.capture();
  });
  input.keyDown("Return");
  input.update();
  EXPECT_EQ(pageRuns, 1);
  EXPECT_TRUE(pageSawKey) << "the page reads the frame before it takes it";
  EXPECT_FALSE(input.getKeyDown("Return")) << "nothing after the page sees it";
  input.keyUp("Return");
  cardUp = true;
  input.update();
  EXPECT_EQ(pageRuns, 1) << "an ad card above the page takes the frame first";
  input.setPageHook({});
  input.setCaptureHook({});
}

}  // namespace
}  // namespace engine
