// The options' stored values: what a start applies, what it does with a value it
// cannot use, and the key bindings' maps and conflicts.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/application.h"
#include "engine/audio_source.h"
#include "engine/debug.h"
#include "engine/display.h"
#include "engine/input.h"
#include "engine/player_prefs.h"
#include "engine/settings.h"
#include "game/game_test_base.h"
#include "game/options/game_options.h"
#include "game/options/key_bindings.h"
#include "storage/prefs_store.h"

namespace {

using namespace engine;
using keyBindings::Action;
using keyBindings::Context;

// Each test writes raw values through PlayerPrefs, calls options::load() as a start does, then
// reads the outcome from options::values(), AudioListener, Display, keyBindings and the log.
// Loading the shipped settings.json first matters because some fallbacks come from it: the effects
// volume of 80 is the setting audio.effectsVolume. A test has to store its values before load(),
// which is the step that reads them.
class OptionsStore : public gametest::GameTestBase {
 protected:
  void SetUp() override {
    GameTestBase::SetUp();
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test goes on to compare
    // against defaults that were never loaded.
    ASSERT_TRUE(Settings::Load(gametest::shippedAssets() / "settings.json").ok());
  }
  // Counts log lines, not matches. The closing quote in the searched text keeps a key from also
  // matching a longer key that starts the same way.
  static int linesAbout(const std::string& key) {
    int n = 0;
    for (const LogLine& l : Debug::Lines())
      if (l.text.find("options: stored \"" + key + "\"") != std::string::npos) ++n;
    return n;
  }
};

TEST_F(OptionsStore, AStartAppliesWhatIsStored) {
  PlayerPrefs::SetInt("options.musicVolume", 35);
  PlayerPrefs::SetInt("options.effectsVolume", 0);
  PlayerPrefs::SetString("options.touchButtons", "never");
  PlayerPrefs::SetString("options.windowMode", "fullscreen");
  PlayerPrefs::SetString("options.resolution", "1024x768");
  PlayerPrefs::SetInt("options.vsync", 0);
  PlayerPrefs::SetInt("options.frameCap", 120);
  // The empty text between the commas is a slot of its own and has to come back as "", so that
  // GamepadX stays in the third slot instead of moving up to the second.
  PlayerPrefs::SetString("options.keys.brake", "K,,GamepadX");
  options::load();
  EXPECT_EQ(options::values().musicVolume, 35);
  // Stored volumes are whole percentages and the mixer's group volumes are fractions, so 35
  // becomes 0.35.
  EXPECT_FLOAT_EQ(AudioListener::groupVolume(AudioGroup::Music), 0.35f);
  EXPECT_FLOAT_EQ(AudioListener::groupVolume(AudioGroup::Effects), 0.0f);
  EXPECT_EQ(options::values().touchButtons, options::TouchButtons::Never);
  const DisplaySettings d = Display::current();
  EXPECT_EQ(d.mode, WindowMode::Fullscreen);
  EXPECT_EQ(d.width, 1024);
  EXPECT_EQ(d.height, 768);
  EXPECT_FALSE(d.vsync);
  EXPECT_EQ(d.frameCap, 120);
  EXPECT_EQ(Screen::width(), 1024);
  EXPECT_EQ(keyBindings::binding(Action::Brake), (keyBindings::Binding{"K", "", "GamepadX"}));
}

TEST_F(OptionsStore, AWindowChosenOnTheCommandLineWinsOverTheStoredDisplay) {
  PlayerPrefs::SetString("options.windowMode", "borderless");
  Display::setChosenOnCommandLine(true);
  // Taken after the command-line flag is set and before load(), so the comparison below covers
  // just what load() does to the display.
  const DisplaySettings before = Display::current();
  options::load();
  EXPECT_EQ(Display::current(), before);
  EXPECT_TRUE(Display::history().empty());
  EXPECT_TRUE(Debug::Contains("the stored display waits for the next start"));
  // The stored mode is skipped for this run but not erased, so the next start can still use it.
  EXPECT_EQ(PlayerPrefs::GetString("options.windowMode"), "borderless");
}

TEST_F(OptionsStore, NothingStoredChangesNothing) {
  const DisplaySettings before = Display::current();
  options::load();
  EXPECT_EQ(options::values().musicVolume, 100);
  EXPECT_EQ(options::values().effectsVolume, 80) << "the setting audio.effectsVolume";
  EXPECT_EQ(options::values().touchButtons, options::TouchButtons::Always);
  EXPECT_FALSE(options::values().display.has_value());
  EXPECT_EQ(Display::current(), before);
  EXPECT_TRUE(Display::history().empty()) << "a start without a stored display asks the window for nothing";
  // The log is not cleared in this test, so the count also requires the fixture's own setup,
  // settings load included, to have logged nothing.
  EXPECT_EQ(Debug::Lines().size(), 0u);
}

// The table mixes wrong types, unknown words, numbers out of range and malformed texts. An
// out-of-range number is dropped for the default and not clamped: a stored 250 gives 100, and so
// does -1. The height 4294967312 is 2^32 + 16 and would turn into 16 if cut to 32 bits, so the
// height has to stay 720. The last key names no action; it gets its own log line and leaves the
// throttle alone.
TEST_F(OptionsStore, AValueThatCannotBeUsedFallsBackWithOneLogLine) {
  using Stored = std::variant<int, std::string>;
  struct Case {
    const char* key;
    // The variant keeps the type as part of the case: the int 2 for touchButtons is a wrong type,
    // while "sometimes" is a right type with an unknown word.
    Stored stored;
    // A function and not a value, because it has to look at the live options, display or bindings
    // after load() has run for its case.
    std::function<bool()> isDefault;
  } cases[] = {
      {"options.musicVolume", 250, [] { return options::values().musicVolume == 100; }},
      {"options.musicVolume", -1, [] { return options::values().musicVolume == 100; }},
      {"options.musicVolume", std::string("loud"), [] { return options::values().musicVolume == 100; }},
      {"options.effectsVolume", 101, [] { return options::values().effectsVolume == 80; }},
      {"options.touchButtons", std::string("sometimes"),
       [] { return options::values().touchButtons == options::TouchButtons::Always; }},
      {"options.touchButtons", 2,
       [] { return options::values().touchButtons == options::TouchButtons::Always; }},
      {"options.windowMode", std::string("tiled"),
       [] { return Display::current().mode == WindowMode::Windowed; }},
      {"options.resolution", std::string("big"), [] { return Display::current().width == 1280; }},
      {"options.resolution", std::string("10x10"), [] { return Display::current().width == 1280; }},
      {"options.resolution", std::string("800x600x2"), [] { return Display::current().width == 1280; }},
      {"options.vsync", 2, [] { return Display::current().vsync; }},
      {"options.frameCap", 5, [] { return Display::current().frameCap == 0; }},
      {"options.frameCap", 5000, [] { return Display::current().frameCap == 0; }},
      {"options.keys.throttle", std::string("Up,W"),
       [] { return keyBindings::binding(Action::Throttle) == keyBindings::defaults(Action::Throttle); }},
      {"options.keys.throttle", std::string("Banana,W,GamepadRightTrigger"),
       [] { return keyBindings::binding(Action::Throttle) == keyBindings::defaults(Action::Throttle); }},
      {"options.keys.throttle", std::string("Up,W,S"),  // a keyboard key in the gamepad's slot
       [] { return keyBindings::binding(Action::Throttle) == keyBindings::defaults(Action::Throttle); }},
      {"options.keys.pause", 3,
       [] { return keyBindings::binding(Action::Pause) == keyBindings::defaults(Action::Pause); }},
      // Sizes that wrap around an int, or that the display cannot show (1920x1080 here, headless).
      {"options.resolution", std::string("4294968576x4294967312"),
       [] { return Display::current().width == 1280; }},
      {"options.resolution", std::string("1280x4294967312"), [] { return Display::current().height == 720; }},
      {"options.resolution", std::string("16384x16384"), [] { return Display::current().width == 1280; }},
      {"options.resolution", std::string("1920x1081"), [] { return Display::current().height == 720; }},
      {"options.resolution", std::string("+800x600"), [] { return Display::current().width == 1280; }},
      {"options.keys.flyAway", std::string("Up,W,"),
       [] { return keyBindings::binding(Action::Throttle) == keyBindings::defaults(Action::Throttle); }},
  };
  for (const Case& c : cases) {
    // Without this the bad value of the case before would still be stored and would be loaded
    // again along with this one.
    PlayerPrefs::DeleteAll();
    if (auto* i = std::get_if<int>(&c.stored))
      PlayerPrefs::SetInt(c.key, *i);
    else
      PlayerPrefs::SetString(c.key, std::get<std::string>(c.stored));
    // Cleared right before load(), so the count of one belongs to this case alone.
    Debug::ClearLog();
    options::load();
    EXPECT_EQ(linesAbout(c.key), 1) << c.key;
    EXPECT_TRUE(c.isDefault()) << c.key;
    EXPECT_TRUE(PlayerPrefs::HasKey(c.key)) << c.key << ": the stored value is left for the player to see";
  }
}

// A stored text is shown escaped: the bytes after a NUL stay in the line.
TEST_F(OptionsStore, MessagesShowStoredBytesEscaped) {
  // The explicit length of 10 (5 + 1 + 4 bytes) is needed: built from the bare literal, the string
  // would end at the NUL and be "never", a valid value that logs nothing.
  PlayerPrefs::SetString("options.touchButtons", std::string("never\0more", 10));
  PlayerPrefs::SetString("options.keys.brake", std::string("K,\0J,GamepadX", 13));
  Debug::ClearLog();
  options::load();
  std::string log;
  for (const LogLine& l : Debug::Lines()) log += l.text + "\n";
  // The doubled backslash makes the expected text the four visible characters \x00, not a NUL
  // byte.
  EXPECT_NE(log.find("\"never\\x00more\" is not always, auto or never"), std::string::npos) << log;
  EXPECT_NE(log.find("\"\\x00J\" is not a keyboard key"), std::string::npos) << log;
}

// An int no 32 bits hold, written by another program, is not taken for an absent key: its one line.
TEST_F(OptionsStore, AStoredIntBeyond32BitsIsSaid) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const auto dir = std::filesystem::temp_directory_path() / ("options_big_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // Opens the store once and closes it again so that the file and its prefs table exist before the
  // plain SQLite connection inserts rows.
  PrefsStore::open(dir).reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / PrefsStore::kFileName).c_str(), &db), SQLITE_OK);
  // The rows go in by SQL because SetInt takes an int and could not carry them. 4294967356 is 2^32
  // + 60 and -4294967246 is -2^32 + 50, so cut to 32 bits they would pass for an ordinary 60 and
  // 50. The defaults expected below, 0 and 100, show that no such cut took place.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES ('options.frameCap', 'int', 4294967356, NULL),"
                         " ('options.musicVolume', 'int', -4294967246, NULL)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  auto store = PrefsStore::open(dir);
  // PlayerPrefs is handed a raw pointer; the unique owner stays this test's local variable.
  PlayerPrefs::UseStore(store.get());
  Debug::ClearLog();
  options::load();
  EXPECT_EQ(linesAbout("options.frameCap"), 1);
  EXPECT_EQ(linesAbout("options.musicVolume"), 1);
  EXPECT_EQ(options::values().musicVolume, 100);
  EXPECT_EQ(Display::current().frameCap, 0);
  // The order counts: PlayerPrefs lets go of the store first, then the store is destroyed, then
  // its folder is removed. Destroying the store earlier would leave PlayerPrefs pointing at a dead
  // object.
  PlayerPrefs::UseStore(nullptr);
  store.reset();
  std::filesystem::remove_all(dir);
}

// Setters treat a number out of range differently from load(): they move it to the nearest limit,
// 140 to 100 and -20 to 0, and store the limited number, so the next load() finds a value it can
// use.
TEST_F(OptionsStore, SettersClampApplyAndStore) {
  options::load();
  options::setMusicVolume(140);
  options::setEffectsVolume(-20);
  EXPECT_EQ(PlayerPrefs::GetInt("options.musicVolume"), 100);
  EXPECT_EQ(PlayerPrefs::GetInt("options.effectsVolume"), 0);
  EXPECT_FLOAT_EQ(AudioListener::groupVolume(AudioGroup::Effects), 0.0f);
  options::setTouchButtons(options::TouchButtons::Auto);
  EXPECT_EQ(PlayerPrefs::GetString("options.touchButtons"), "auto");
  options::load();
  EXPECT_EQ(options::values().musicVolume, 100);
  EXPECT_EQ(options::values().touchButtons, options::TouchButtons::Auto);
}

// ---- the key bindings -------------------------------------------------------

std::array<keyBindings::Binding, keyBindings::kActionCount> defaultsAll() {
  std::array<keyBindings::Binding, keyBindings::kActionCount> all;
  // The index is the action's enum value, which is why tests can reach an entry with
  // static_cast<int>(Action::Throttle). It relies on the actions being numbered from 0 without
  // gaps up to kActionCount - 1.
  for (int i = 0; i < keyBindings::kActionCount; ++i) all[i] = keyBindings::defaults(static_cast<Action>(i));
  return all;
}

class KeyBindingState : public gametest::GameTestBase {
 protected:
  void SetUp() override {
    GameTestBase::SetUp();
    // The current bindings outlive a single test, so they are read again from the prefs here and a
    // bind made by an earlier test does not carry over.
    keyBindings::load();
  }
};

TEST_F(KeyBindingState, TheDefaultsMapEveryKeyToItselfAndClashNowhere) {
  for (Context c : {Context::Menu, Context::Ride})
    for (const auto& [device, names] : keyBindings::keyMapFor(defaultsAll(), c))
      EXPECT_EQ(names, std::vector<std::string>{device}) << device;
  for (int i = 0; i < keyBindings::kActionCount; ++i) {
    const Action a = static_cast<Action>(i);
    for (const std::string& k : keyBindings::defaults(a)) {
      // An empty string marks a slot with no key; two actions that both have one do not clash.
      if (k.empty()) continue;
      EXPECT_TRUE(keyBindings::conflicts(a, k).empty()) << keyBindings::actionId(a) << " " << k;
    }
  }
}

TEST(KeyBindingMaps, AReboundKeyReportsTheDefaultNameInItsContextOnly) {
  auto all = defaultsAll();
  all[static_cast<int>(Action::Throttle)][0] = "I";
  const auto ride = keyBindings::keyMapFor(all, Context::Ride);
  EXPECT_EQ(ride.at("I"), std::vector<std::string>{"Up"});
  EXPECT_EQ(ride.at("Up"), std::vector<std::string>{}) << "the old key no longer throttles";
  EXPECT_EQ(ride.at("W"), std::vector<std::string>{"W"}) << "the other throttle key stays";
  const auto menu = keyBindings::keyMapFor(all, Context::Menu);
  EXPECT_EQ(menu.count("I"), 0u) << "I is nothing in the menu: it reads as itself";
  EXPECT_EQ(menu.at("Up"), std::vector<std::string>{"Up"}) << "Up still moves the menu's focus";
}

TEST_F(KeyBindingState, ConflictsAreWithinASharedContext) {
  keyBindings::bind(Action::Throttle, 0, "S");
  // bind() accepts a key that is already in use; finding the clash is left to conflicts(), which
  // names the other actions and not the one asked about.
  EXPECT_EQ(keyBindings::conflicts(Action::Throttle, "S"), std::vector<Action>{Action::Brake});
  EXPECT_TRUE(keyBindings::conflicts(Action::MenuUp, "Up").empty()) << "throttle's Up is the ride's";
  keyBindings::bind(Action::Confirm, 1, "Up");
  EXPECT_EQ(keyBindings::conflicts(Action::Confirm, "Up"), (std::vector<Action>{Action::MenuUp}))
      << "throttle left Up for S";
  keyBindings::resetToDefaults();
  // A reset removes the stored keys instead of writing the defaults out.
  EXPECT_FALSE(PlayerPrefs::HasKey("options.keys.throttle"));
  EXPECT_FALSE(PlayerPrefs::HasKey("options.keys.confirm"));
  EXPECT_EQ(keyBindings::binding(Action::Throttle), keyBindings::defaults(Action::Throttle));
}

TEST_F(KeyBindingState, ABindingIsStoredAndReadBack) {
  keyBindings::bind(Action::LeanBack, 2, "GamepadLeftShoulder");
  // Changing one slot stores all three, joined by commas in slot order.
  EXPECT_EQ(PlayerPrefs::GetString("options.keys.leanBack"), "Left,A,GamepadLeftShoulder");
  keyBindings::bind(Action::LeanBack, 2, "");
  EXPECT_FALSE(PlayerPrefs::HasKey("options.keys.leanBack")) << "back to the defaults: nothing stored";
  keyBindings::bind(Action::Retry, 0, "");
  keyBindings::load();
  // A binding emptied on purpose has to survive load() as three empty slots and not be mistaken
  // for one that was never stored, which would bring the defaults back.
  EXPECT_EQ(keyBindings::binding(Action::Retry), (keyBindings::Binding{"", "", ""}));
}

}  // namespace
