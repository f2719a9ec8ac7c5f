// The committed bike, level and scene-list files are exactly what tools/levelgen writes, and every
// committed scene or bike is either written by it or one of the scenes it names as kept by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Binary mode keeps line endings as they are, so comparing two results compares bytes. A file that
// cannot be opened reads as an empty string, which is why callers check for existence where the
// difference matters.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

namespace fs = std::filesystem;

// What is wrong between a generator's output folder and a committed assets folder, one line a fault:
// a written file missing or different, a committed scene or bike the generator neither writes nor
// names as kept by hand, a hand-kept scene that is not committed, is written after all, or is left
// out of the written scene list.
std::vector<std::string> ownershipProblems(const fs::path& written, const fs::path& committed,
                                           const std::vector<std::string>& handWritten) {
  std::vector<std::string> out;
  std::set<std::string> writtenFiles;
  for (const auto& e : fs::recursive_directory_iterator(written)) {
    if (!e.is_regular_file()) continue;
    // Relative names use forward slashes on every platform, so they can be compared with the
    // "scenes/..." names built by hand below.
    const std::string rel = fs::relative(e.path(), written).generic_string();
    writtenFiles.insert(rel);
    // Existence is tested before content, so a missing file gives one fault line, not two.
    if (!fs::exists(committed / rel))
      out.push_back(rel + ": written but not committed");
    else if (slurp(e.path()) != slurp(committed / rel))
      out.push_back(rel + ": differs from what the generator writes (edit the generator, then run it)");
  }
  std::set<std::string> kept;
  for (const std::string& n : handWritten) kept.insert("scenes/" + n + ".json");
  // Only .json files directly in these two folders need an owner; other committed assets are not
  // looked at. The scene list itself passes because the generator writes it.
  for (const char* folder : {"scenes", "prefabs"}) {
    // A directory_iterator on an absent folder would throw and hide the faults already found.
    if (!fs::is_directory(committed / folder)) continue;
    for (const auto& e : fs::directory_iterator(committed / folder)) {
      const std::string rel = std::string(folder) + "/" + e.path().filename().string();
      if (e.path().extension() == ".json" && !writtenFiles.count(rel) && !kept.count(rel))
        out.push_back(rel + ": committed, but neither written by the generator nor kept by hand");
    }
  }
  // An unreadable index does not stop the check. It parses to a non-object, `listed` becomes null,
  // and null iterates as empty, so each hand-kept scene is then reported as not in the list.
  const nlohmann::json index =
      nlohmann::json::parse(slurp(written / "scenes" / "index.json"), nullptr, false);
  const nlohmann::json listed =
      index.is_object() ? index.value("scenes", nlohmann::json::array()) : nlohmann::json();
  // These three tests are independent, so one scene can give several lines. A name that is neither
  // committed nor listed gives two.
  for (const std::string& n : handWritten) {
    const std::string rel = "scenes/" + n + ".json";
    if (writtenFiles.count(rel)) out.push_back(rel + ": kept by hand, yet the generator writes it");
    if (!fs::exists(committed / rel)) out.push_back(rel + ": kept by hand but not committed");
    if (std::find(listed.begin(), listed.end(), n) == listed.end())
      out.push_back(rel + ": kept by hand but not in the scene list");
  }
  return out;
}

// The generator's own list of the scenes it does not write.
std::vector<std::string> handWrittenScenes(const fs::path& repo) {
  // std::system returns only a status, so the generator's output is redirected to a temporary file
  // and read back from there.
  const fs::path list = fs::path(testing::TempDir()) / "levelgen_hand_written.txt";
  const std::string cmd = "python3 " + (repo / "tools" / "levelgen" / "levelgen.py").string() +
                          " --hand-written > " + list.string();
  // A fatal ASSERT needs a function returning void. This one returns a list, so it records the
  // failure and goes on with whatever was printed.
  if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
  std::vector<std::string> names;
  std::istringstream in(slurp(list));
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) names.push_back(line);
  fs::remove(list);
  return names;
}

TEST(LevelGen, RegeneratesTheCommittedFilesByteForByte) {
  const fs::path repo = fs::path(STUNTBIKE_TEST_DIR).parent_path();
  const fs::path out = fs::path(testing::TempDir()) / "levelgen_out";
  // Files left by an earlier run would count as written by the generator, so the folder has to be
  // emptied before it runs.
  fs::remove_all(out);
  std::string cmd =
      "python3 " + (repo / "tools" / "levelgen" / "levelgen.py").string() + " --out " + out.string();
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::vector<std::string> kept = handWrittenScenes(repo);
  // With an empty list the checks on hand-kept scenes would have nothing to loop over.
  EXPECT_FALSE(kept.empty());
  // Each fault becomes a failure of its own, so one run shows all the files that are out of step.
  for (const std::string& p : ownershipProblems(out, repo / "assets", kept)) ADD_FAILURE() << p;
  fs::remove_all(out);
}

// The check itself, on a small written folder and a committed copy with one fault each.
TEST(LevelGen, OwnershipCheckNamesEachStaleMissingOrChangedFile) {
  const fs::path root = fs::path(testing::TempDir()) / "levelgen_ownership";
  const fs::path written = root / "written";
  // Creates the parent folders as needed. The stream is a temporary that closes at the end of the
  // statement, so the text is on disk before anything reads it.
  auto put = [](const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  };
  // Each case makes one change to a matching pair of folders, or to the list of kept names, and
  // must produce exactly the one fault it names.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> spoil;  // applied to the committed copy
    std::vector<std::string> kept;
    std::string problem;  // the expected fault's beginning; empty for none
  };
  // The lambdas capture `put` by reference, so the table must not outlive this test body. In the
  // case that keeps "Level", that scene is committed and listed as well, so the only fault left is
  // that the generator writes it. "Extra" is committed and kept, so it is not stale, only
  // unlisted.
  const std::vector<Case> cases = {
      {"as written", [](const fs::path&) {}, {"Startup"}, ""},
      {"a stale scene",
       [&](const fs::path& c) { put(c / "scenes" / "OldLevel.json", "{}\n"); },
       {"Startup"},
       "scenes/OldLevel.json: committed, but neither"},
      {"a stale bike",
       [&](const fs::path& c) { put(c / "prefabs" / "Playerbike9.json", "{}\n"); },
       {"Startup"},
       "prefabs/Playerbike9.json: committed, but neither"},
      {"a hand edit",
       [&](const fs::path& c) { put(c / "scenes" / "Level.json", "{\"edited\": 1}\n"); },
       {"Startup"},
       "scenes/Level.json: differs"},
      {"a written file left out",
       [](const fs::path& c) { fs::remove(c / "prefabs" / "Bike.json"); },
       {"Startup"},
       "prefabs/Bike.json: written but not committed"},
      {"a hand-kept scene missing",
       [](const fs::path& c) { fs::remove(c / "scenes" / "Startup.json"); },
       {"Startup"},
       "scenes/Startup.json: kept by hand but not committed"},
      {"a hand-kept name the generator writes",
       [](const fs::path&) {},
       {"Startup", "Level"},
       "scenes/Level.json: kept by hand, yet the generator writes it"},
      {"a hand-kept scene not listed",
       [&](const fs::path& c) { put(c / "scenes" / "Extra.json", "{}\n"); },
       {"Startup", "Extra"},
       "scenes/Extra.json: kept by hand but not in the scene list"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Both folders are rebuilt for every case, so one case's damage cannot show up in the next.
    // This also clears what an aborted run left behind.
    fs::remove_all(root);
    put(written / "scenes" / "Level.json", "{}\n");
    // The list names Startup although the generator does not write that scene; without it the
    // unspoiled case would already report a fault.
    put(written / "scenes" / "index.json", "{\"scenes\": [\"Startup\", \"Level\"]}\n");
    put(written / "prefabs" / "Bike.json", "{}\n");
    const fs::path committed = root / "committed";
    fs::create_directories(committed);
    fs::copy(written, committed, fs::copy_options::recursive);
    // Startup goes into the committed copy only, after the copy is made, because a hand-kept scene
    // must not appear among the written files.
    put(committed / "scenes" / "Startup.json", "{}\n");
    k.spoil(committed);
    const std::vector<std::string> found = ownershipProblems(written, committed, k.kept);
    if (k.problem.empty()) {
      // The streamed message is evaluated only when the expectation fails, so front() is never
      // called on an empty list.
      EXPECT_TRUE(found.empty()) << found.front();
    } else {
      // Asserting the size first makes found[0] below valid, and shows that a single change does
      // not set off a second fault.
      ASSERT_EQ(found.size(), 1u) << (found.empty() ? "none" : found.back());
      EXPECT_EQ(found[0].rfind(k.problem, 0), 0u) << found[0];
    }
  }
  fs::remove_all(root);
}

// The menu's turntable models are the bikes' visual parts: every MeshRenderer of the prefab,
// in the same places, and nothing that simulates.
TEST(LevelGen, VisualModelsAreTheBikesLookWithoutPhysics) {
  namespace fs = std::filesystem;
  const fs::path repo = fs::path(STUNTBIKE_TEST_DIR).parent_path();
  const fs::path out = fs::path(testing::TempDir()) / "visual_models.json";
  // Imports the generator's own module from tools/levelgen and prints all models as one JSON
  // array. range(1, 9) gives bikes 1 to 8, so bike k is at index k - 1.
  std::string cmd =
      "python3 -c \"import json, sys; sys.path.insert(0, '" + (repo / "tools" / "levelgen").string() +
      "'); from bikes import visual_model; print(json.dumps([visual_model(k) for k in range(1, 9)]))\" > " +
      out.string();
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  nlohmann::json models = nlohmann::json::parse(slurp(out), nullptr, false);
  ASSERT_TRUE(models.is_array());
  ASSERT_EQ(models.size(), 8u);
  // Mesh renderers by name path and their transforms, for the model and for the prefab.
  auto meshes = [](const nlohmann::json& root, bool* onlyMeshes) {
    // Entries are collected depth first in file order, so comparing two lists also compares the
    // order of the parts. Each entry joins the name path, the object's own position and the whole
    // renderer component, so a changed mesh or material setting shows up as a difference.
    std::vector<std::string> found;
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o,
                                                                              const std::string& path) {
      std::string here = path + "/" + o.value("name", "");
      for (const auto& c : o.value("components", nlohmann::json::array())) {
        // The prefab is walked with a null flag, because its bodies and joints are expected there;
        // for the model any other component clears the flag.
        if (c.value("type", "") == "MeshRenderer")
          found.push_back(here + " " + o.value("position", nlohmann::json()).dump() + c.dump());
        else if (onlyMeshes)
          *onlyMeshes = false;
      }
      for (const auto& ch : o.value("children", nlohmann::json::array())) walk(ch, here);
    };
    // The walk starts at the children because the roots are named differently ("ugbike1" against
    // "Playerbike1"), which would make every path differ. The root's own components are therefore
    // checked separately below.
    for (const auto& ch : root.value("children", nlohmann::json::array())) walk(ch, "");
    return found;
  };
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    const nlohmann::json& model = models[size_t(k - 1)];
    EXPECT_EQ(model.value("name", ""), "ugbike" + std::to_string(k));
    EXPECT_TRUE(model.value("components", nlohmann::json::array()).empty()) << "no controller";
    nlohmann::json prefab = nlohmann::json::parse(
        slurp(repo / "assets" / "prefabs" / ("Playerbike" + std::to_string(k) + ".json")));
    bool onlyMeshes = true;
    std::vector<std::string> drawn = meshes(model, &onlyMeshes);
    EXPECT_TRUE(onlyMeshes) << "no bodies, colliders, joints or particles";
    EXPECT_EQ(drawn, meshes(prefab, nullptr));
    // Two empty lists would also be equal, so this makes sure that there was something to compare.
    EXPECT_GT(drawn.size(), 20u);
  }
  fs::remove(out);
}

}  // namespace
