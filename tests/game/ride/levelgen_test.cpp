// The committed bike, level and scene-list files are exactly what tools/levelgen writes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(LevelGen, RegeneratesTheCommittedFilesByteForByte) {
  namespace fs = std::filesystem;
  const fs::path repo = fs::path(STUNTBIKE_TEST_DIR).parent_path();
  const fs::path out = fs::path(testing::TempDir()) / "levelgen_out";
  fs::remove_all(out);
  std::string cmd = "python3 " + (repo / "tools" / "levelgen" / "levelgen.py").string() + " --out " + out.string();
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  int compared = 0;
  for (const auto& e : fs::recursive_directory_iterator(out)) {
    if (!e.is_regular_file()) continue;
    fs::path rel = fs::relative(e.path(), out);
    EXPECT_EQ(slurp(e.path()), slurp(repo / "assets" / rel)) << rel << " differs: edit the generator, then run it";
    ++compared;
  }
  EXPECT_EQ(compared, 8 + 15 + 1 + 2 + 1 + 7 + 5 + 1 + 1)
      << "eight bikes, fifteen levels, the benchmark's long level, two results scenes, the menu, the older "
         "front end's seven scenes, its five numbered levels, the terrain fixture and the scene list";
  fs::remove_all(out);
}

// The menu's turntable models are the bikes' visual parts: every MeshRenderer of the prefab,
// in the same places, and nothing that simulates.
TEST(LevelGen, VisualModelsAreTheBikesLookWithoutPhysics) {
  namespace fs = std::filesystem;
  const fs::path repo = fs::path(STUNTBIKE_TEST_DIR).parent_path();
  const fs::path out = fs::path(testing::TempDir()) / "visual_models.json";
  std::string cmd = "python3 -c \"import json, sys; sys.path.insert(0, '" + (repo / "tools" / "levelgen").string() +
                    "'); from bikes import visual_model; print(json.dumps([visual_model(k) for k in range(1, 9)]))\" > " +
                    out.string();
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  nlohmann::json models = nlohmann::json::parse(slurp(out), nullptr, false);
  ASSERT_TRUE(models.is_array());
  ASSERT_EQ(models.size(), 8u);
  // Mesh renderers by name path and their transforms, for the model and for the prefab.
  auto meshes = [](const nlohmann::json& root, bool* onlyMeshes) {
    std::vector<std::string> found;
    std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& o,
                                                                                 const std::string& path) {
      std::string here = path + "/" + o.value("name", "");
      for (const auto& c : o.value("components", nlohmann::json::array())) {
        if (c.value("type", "") == "MeshRenderer")
          found.push_back(here + " " + o.value("position", nlohmann::json()).dump() + c.dump());
        else if (onlyMeshes)
          *onlyMeshes = false;
      }
      for (const auto& ch : o.value("children", nlohmann::json::array())) walk(ch, here);
    };
    for (const auto& ch : root.value("children", nlohmann::json::array())) walk(ch, "");
    return found;
  };
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    const nlohmann::json& model = models[size_t(k - 1)];
    EXPECT_EQ(model.value("name", ""), "ugbike" + std::to_string(k));
    EXPECT_TRUE(model.value("components", nlohmann::json::array()).empty()) << "no controller";
    nlohmann::json prefab =
        nlohmann::json::parse(slurp(repo / "assets" / "prefabs" / ("Playerbike" + std::to_string(k) + ".json")));
    bool onlyMeshes = true;
    std::vector<std::string> drawn = meshes(model, &onlyMeshes);
    EXPECT_TRUE(onlyMeshes) << "no bodies, colliders, joints or particles";
    EXPECT_EQ(drawn, meshes(prefab, nullptr));
    EXPECT_GT(drawn.size(), 20u);
  }
  fs::remove(out);
}

}  // namespace
