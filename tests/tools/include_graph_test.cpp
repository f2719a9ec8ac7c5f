// tools/include_graph.py --check on small trees: it must fail on an include of a folder of the same or a
// higher rank, on a circle between engine or game units, on game/state including another game folder,
// and on a game or app file that reaches into engine/src; it only prints the game's known circle and
// its upward includes.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Found from the tests folder and not from the working directory, so the test can be started
// anywhere.
const fs::path kRepo = fs::path(STUNTBIKE_TEST_DIR).parent_path();

// A status of -1 means the command did not exit by itself. No case expects it, so such a run
// always fails.
struct Check {
  int status = -1;
  std::string out;
};

// Writes `files` (path, text) into a fresh tree and runs the check on it.
Check checkTree(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
  const fs::path root = fs::path(testing::TempDir()) / ("include_graph_" + name);
  // Files left from an earlier run would become part of the checked graph. The tree is not removed
  // afterwards, so a failed case can still be looked at.
  fs::remove_all(root);
  // Made for each tree, because most cases bring no public header and would otherwise lack this
  // folder.
  fs::create_directories(root / "engine" / "include" / "engine");
  for (const auto& [path, text] : files) {
    fs::create_directories((root / path).parent_path());
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // script reads the tree.
    std::ofstream(root / path) << text;
  }
  const fs::path out = root / "out.txt";
  // The error stream is redirected after the output, so both land in out.txt. The shell creates
  // that file inside the tree before the script starts, so it is present while the tree is
  // checked.
  const std::string cmd = "python3 " + (kRepo / "tools" / "include_graph.py").string() + " --check " +
                          root.string() + " >" + out.string() + " 2>&1";
  // std::system returns a wait status, not the exit code: on Linux an exit with 1 arrives as 256,
  // and WEXITSTATUS turns it back into 1. A missing python3 gives 127, which no case expects.
  const int raw = std::system(cmd.c_str());
  std::ifstream in(out);
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, std::string(std::istreambuf_iterator<char>(in), {})};
}

TEST(IncludeGraph, ChecksRanksAndCircles) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    int status;
    const char* says;  // null: nothing printed
  };
  // A unit is a header together with the .cpp of the same name. In engine_circle a.h includes b.h,
  // but only b.cpp includes a.h, so the circle shows only when b's two files count as one. Paths
  // such as "core/b.h" start at engine/src, those of the game at the root. An expected ":2:" goes
  // with a text that begins with an empty line. A status of 0 can come with a message: the "not
  // yet failed on" cases are printed but pass.
  const Case cases[] = {
      {"down",
       {{"engine/src/core/clock.h", ""}, {"engine/src/tween/fade.cpp", "#include \"core/clock.h\"\n"}},
       0,
       nullptr},
      {"up",
       {{"engine/src/render/mesh.h", ""}, {"engine/src/tween/fade.cpp", "#include \"render/mesh.h\"\n"}},
       1,
       "engine/src/tween/fade.cpp:1: includes \"render/mesh.h\": tween is below render"},
      {"same_rank",
       {{"engine/src/render/hooks.h", ""}, {"engine/src/audio/clip.cpp", "\n#include \"render/hooks.h\"\n"}},
       1,
       "engine/src/audio/clip.cpp:2: includes \"render/hooks.h\": audio is of the same rank as render"},
      {"engine_circle",
       {{"engine/src/core/a.h", "#include \"core/b.h\"\n"},
        {"engine/src/core/b.h", ""},
        {"engine/src/core/b.cpp", "#include \"core/b.h\"\n#include \"core/a.h\"\n"}},
       1,
       "engine units include each other in a circle: core/a <-> core/b"},
      {"game_circle",
       {{"engine/src/core/a.h", ""},
        {"game/ride/a.h", "#include \"game/ride/b.h\"\n"},
        {"game/ride/b.h", ""},
        {"game/ride/b.cpp", "#include \"game/ride/a.h\"\n"}},
       1,
       "game units include each other in a circle: game/ride/a <-> game/ride/b"},
      {"known_game_circle",
       {{"engine/src/core/a.h", ""},
        {"game/ride/camer.h", "#include \"game/ride/motorcycle_controller.h\"\n"},
        {"game/ride/motorcycle_controller.h", ""},
        {"game/ride/motorcycle_controller.cpp", "#include \"game/ride/camer.h\"\n"}},
       0,
       "not yet failed on: game units include each other in a circle: game/ride/camer <-> "
       "game/ride/motorcycle_controller"},
      {"game_state_includes_up",
       {{"engine/src/core/a.h", ""},
        {"game/ride/camer.h", ""},
        {"game/state/keys.cpp", "#include \"game/ride/camer.h\"\n"}},
       1,
       "game/state/keys.cpp:1: includes \"game/ride/camer.h\": game/state is the bottom of the game"},
      {"game_upward_is_printed",
       {{"engine/src/core/a.h", ""},
        {"game/frontend/loading.h", ""},
        {"game/ride/pause.cpp", "#include \"game/frontend/loading.h\"\n"}},
       0,
       "not yet failed on: game/ride/pause.cpp:1: includes \"game/frontend/loading.h\": ride is below "
       "frontend"},
      {"game_folder_without_rank",
       {{"engine/src/core/a.h", ""}, {"game/nowhere/client.cpp", ""}},
       1,
       "game/nowhere has no rank in tools/include_graph.py GAME_TIERS"},
      // game/ and app/ see the repo root, so only the check stops them using the engine's insides.
      {"game_public_header",
       {{"engine/src/physics/world.h", ""},
        {"engine/include/engine/physics.h", ""},
        {"game/ride/bike.cpp", "#include \"engine/physics.h\"\n"}},
       0,
       nullptr},
      {"game_engine_src",
       {{"engine/src/physics/world.h", ""},
        {"game/ride/bike.cpp", "#include \"engine/src/physics/world.h\"\n"}},
       1,
       "game/ride/bike.cpp:1: includes \"engine/src/physics/world.h\", not a public engine header"},
      {"game_engine_src_relative",
       {{"engine/src/physics/world.h", ""},
        {"game/ride/bike.h", "\n#include \"../../engine/src/physics/world.h\"\n"}},
       1,
       "game/ride/bike.h:2: includes \"../../engine/src/physics/world.h\""},
      {"game_public_folder_spelled_out",
       {{"engine/src/physics/world.h", ""},
        {"engine/include/engine/physics.h", ""},
        {"game/ride/bike.cpp", "#include \"engine/include/engine/physics.h\"\n"}},
       1,
       "game/ride/bike.cpp:1: includes \"engine/include/engine/physics.h\""},
      {"app_no_such_public_header",
       {{"engine/src/physics/world.h", ""}, {"app/main.cpp", "#include \"engine/world.h\"\n"}},
       1,
       "app/main.cpp:1: includes \"engine/world.h\", not a public engine header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Check r = checkTree(c.name, c.files);
    EXPECT_EQ(r.status, c.status) << r.out;
    // The expected text may be any part of the output, so the script is free to print more around
    // it. A null expects silence, so a correct tree that draws a mere notice fails too.
    if (c.says) {
      EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    } else {
      EXPECT_EQ(r.out, "");
    }
  }
}

}  // namespace
