// Every screen laid out at four shapes (21:9, 16:9, 16:10, 4:3), read back from the real binary's
// --dump: no two visible pressable buttons overlap (one tap would press both), every visible button
// lies on the screen, and the menu's top and bottom bands reach the screen's edges. Screen images and
// the GUI's buttons are checked each among their own kind (a GUI page drawn over images takes the
// presses itself).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/game_test_base.h"

namespace {

struct Shape {
  int width, height;
};

struct ScreenCase {
  const char* name;
  const char* scene;
  const char* input;  // script lines; taps come after each page's entrance
  double seconds;     // when the dump is taken
};

// The menu's pages are entered once their entrances have ended; the ride's popups by their own ways in.
const ScreenCase kScreens[] = {
    {"main menu", "MenuNew", "", 3},
    {"level page", "MenuNew", "at 2.5 tap \"Menubtn\"\n", 5.5},
    {"bike page", "MenuNew", "at 2.5 tap \"Menubtn\"\nat 5.5 tap \"Lvlselectionlvl1\"\n", 9.5},
    {"settings", "MenuNew", "at 2.5 tap \"settingbtn\"\n", 5.5},
    {"options page", "MenuNew", "at 2.5 tap \"settingbtn\"\nat 5 tap \"Optionsoptionsbtn\"\n", 6},
    {"level complete", "LevelComplete", "", 4},
    {"game win", "gameWin", "", 4},
    {"ride", "TraxLevel-2", "", 2},
    {"help card", "TraxLevel-1", "", 1},
    {"pause popup", "TraxLevel-2", "at 1 key Escape down\nat 1.1 key Escape up\n", 2},
    // full throttle leaning back flips the bike over: the try-again popup is up 2 s after the crash
    {"try-again popup", "TraxLevel-2", "at 0.5 key Up down\nat 0.5 key Left down\n", 8},
};

// Every image a press acts on, on any screen (the tap tables of the menu, the results, the popups and
// the ride's own buttons).
const std::set<std::string>& pressable() {
  static const std::set<std::string> names = [] {
    std::set<std::string> s = {"Menubtn",
                               "settingbtn",
                               "mgbtn",
                               "Menuquitbtn",
                               "Mutetex",
                               "Lvlselectionoptionsbtn",
                               "Lvlselectionmgbtn",
                               "Lvlselectionrightarow",
                               "Lvlselectionleftarow",
                               "Ugnextbtn",
                               "Ugprevbtn",
                               "Ugplaybtn",
                               "Ugbackbtn",
                               "Ugmgbtn",
                               "Optionsclosebtn",
                               "Optionsmgdbtn",
                               "Optionssoundbtn",
                               "Optionsoptionsbtn",
                               "Lvlcompletemgbtn",
                               "Lvlcompletenextbtn",
                               "Lvlcompletetrybtn",
                               "Lvlcompletemenubtn",
                               "Lvlcompletefb",
                               "Lvlcompleteachiv",
                               "Lvlcompletelb",
                               "Acceleration",
                               "back",
                               "tiltleft",
                               "tiltright",
                               "reset",
                               "closebutton",
                               "home",
                               "Tgame",
                               "mute",
                               "homeBtn",
                               "helpClose"};
    for (int n = 1; n <= 15; ++n) s.insert("Lvlselectionlvl" + std::to_string(n));
    return s;
  }();
  return names;
}

struct Box {
  std::string path;
  double x0, y0, x1, y1;
};

Box boxOf(const nlohmann::json& o) {
  const auto& r = o["screenRect"];
  const double x = r[0], y = r[1], w = r[2], h = r[3];
  return {o["path"], std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
}

class ScreenLayouts : public gametest::GameRunTest, public testing::WithParamInterface<Shape> {};

TEST_P(ScreenLayouts, ButtonsApartOnScreenAndBandsToTheEdges) {
  const Shape shape = GetParam();
  const double W = shape.width, H = shape.height;
  for (const ScreenCase& sc : kScreens) {
    SCOPED_TRACE(std::string(sc.name) + " at " + std::to_string(shape.width) + "x" +
                 std::to_string(shape.height));
    // Both sizes in the name: 1280x720 and 1280x800 run side by side under ctest.
    const std::string base = testing::TempDir() + "layout_" + std::to_string(shape.width) + "x" +
                             std::to_string(shape.height) + "_" + sc.scene + "_" +
                             std::to_string(static_cast<int>(sc.seconds * 10));
    const std::string script = base + ".input", dump = base + ".json";
    std::ofstream(script) << sc.input;
    std::filesystem::remove_all(base + ".prefs");
    char secs[32];
    std::snprintf(secs, sizeof secs, "%g", sc.seconds);
    const std::string cmd = std::string(STUNTBIKE_BINARY) +
                            " --headless --setting ads.enabled=false --scene " + sc.scene + " --input " +
                            script + " --seconds " + secs + " --width " + std::to_string(shape.width) +
                            " --height " + std::to_string(shape.height) + " --data-dir " + base +
                            ".prefs --dump " + dump + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const nlohmann::json d = gametest::readJsonFile(dump);
    ASSERT_FALSE(d.is_discarded()) << dump;
    ASSERT_EQ(d["scene"], sc.scene);

    std::vector<Box> buttons;
    int bands = 0;
    for (const auto& o : d["objects"]) {
      if (!o.contains("screenRect") || !o["active"].get<bool>() || o.value("alpha", 0.0) <= 0) continue;
      const Box b = boxOf(o);
      if (b.x1 - b.x0 < 1 || b.y1 - b.y0 < 1 || b.x1 <= 0 || b.x0 >= W || b.y1 <= 0 || b.y0 >= H)
        continue;  // off the screen or folded away: not seen, not pressed
      const std::string name = o["name"];
      if (pressable().count(name)) buttons.push_back(b);
      const bool top = name == "MenutopPatch" || name == "Ugblk1", bottom = name == "MenudownPatch";
      if (std::string(sc.scene) == "MenuNew" && (top || bottom)) {
        ++bands;
        EXPECT_TRUE(b.x0 <= 0 && b.x1 >= W) << b.path << " spans " << b.x0 << ".." << b.x1;
        if (top) {
          EXPECT_GE(b.y1, H) << b.path << " stops short of the top edge";
        }
        if (bottom) {
          EXPECT_LE(b.y0, 0) << b.path << " stops short of the bottom edge";
        }
      }
    }
    std::vector<Box> guiButtons;
    // The GUI's own press targets: its buttons, and the pictures of buttons a page tests itself (the
    // options page's arrows and buttons). GUI rectangles count from the top; apart and on screen alike.
    for (const auto& g : d["gui"]) {
      const std::string tex = g.value("texture", "");
      if (g["kind"] != "button" && tex.rfind("buttons/", 0) != 0 && tex != "options/button") continue;
      const auto& r = g["rect"];
      const double x = r[0], y = r[1], w = r[2], h = r[3];
      if (w < 1 || h < 1 || x + w <= 0 || x >= W || y + h <= 0 || y >= H) continue;
      guiButtons.push_back({"GUI " + tex + " \"" + g.value("text", "") + "\"", x, y, x + w, y + h});
    }
    if (std::string(sc.name) == "main menu") {
      EXPECT_EQ(bands, 2) << "both bands are on the main page";
    }
    // The results' two score numbers (GUI labels, drawn once rated) sit inside the score box.
    if (std::string(sc.scene) == "LevelComplete" || std::string(sc.scene) == "gameWin") {
      std::optional<Box> box;
      for (const auto& o : d["objects"])
        if (o["name"] == "lvlcomscorebox") box = boxOf(o);
      ASSERT_TRUE(box.has_value());
      int numbers = 0;
      for (const auto& g : d["gui"]) {
        const std::string text = g.value("text", "");
        if (g["kind"] != "label" || text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
          continue;
        ++numbers;
        // The digits hang from the top of the label's 100 x 50 box: its width and upper half must lie in.
        const double x = g["rect"][0], top = H - g["rect"][1].get<double>(), h = g["rect"][3];
        EXPECT_TRUE(x >= box->x0 && x + 100 <= box->x1 && top - h / 2 >= box->y0 && top <= box->y1)
            << "score \"" << text << "\" at " << x << "," << top << " outside the box " << box->x0 << ","
            << box->y0 << " .. " << box->x1 << "," << box->y1;
      }
      EXPECT_EQ(numbers, 2) << "level score and total score";
    }
    EXPECT_GE(buttons.size() + guiButtons.size(), 3u) << "the screen was reached";
    if (std::string(sc.name) == "options page") {
      EXPECT_GE(guiButtons.size(), 10u) << "the page is open";
    }
    for (const std::vector<Box>* kind : {&buttons, &guiButtons}) {
      for (size_t i = 0; i < kind->size(); ++i) {
        const Box& a = (*kind)[i];
        EXPECT_TRUE(a.x0 >= -0.5 && a.y0 >= -0.5 && a.x1 <= W + 0.5 && a.y1 <= H + 0.5)
            << a.path << " is cut by the screen's edge: " << a.x0 << "," << a.y0 << " .. " << a.x1 << ","
            << a.y1;
        for (size_t j = i + 1; j < kind->size(); ++j) {
          const Box& b = (*kind)[j];
          const double ox = std::min(a.x1, b.x1) - std::max(a.x0, b.x0),
                       oy = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
          EXPECT_FALSE(ox > 0.5 && oy > 0.5) << a.path << " and " << b.path << " overlap";
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FourShapes, ScreenLayouts,
                         testing::Values(Shape{2560, 1080}, Shape{1280, 720}, Shape{1280, 800},
                                         Shape{1024, 768}),
                         [](const testing::TestParamInfo<Shape>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
