// The layer table: built from a scene list's "layers" with clear errors, and the names it holds
// reaching both the scene loader and LayerMask.

#include "core/layer_table.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/scene_manager.h"

namespace engine {
namespace {

using nlohmann::json;

// Tests the layer table in two stages. First it is built directly from JSON or from name and value
// pairs, and either the lookups or the exact error text are compared. Then SceneListLayers writes
// a small asset folder, start() adds the scene list and creates an Engine, and loading a scene or
// a prefab makes the listed names visible through LayerMask. LayerMask is called without naming an
// engine, so the order in which engines are created and destroyed decides which names it answers
// with.
TEST(LayerTable, EngineAloneKnowsOnlyItsGenericNames) {
  const LayerTable t;
  const std::vector<std::pair<std::string, int>> builtIn = {
      {"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5}};
  for (const auto& [name, layer] : builtIn) {
    EXPECT_EQ(t.layer(name), layer) << name;
    EXPECT_EQ(t.name(layer), name);
  }
  // An unknown or empty name gives -1. A number without a name gives an empty string: 3 is a gap
  // between 2 and 4, while -1 and 32 lie just outside the range 0 to 31.
  EXPECT_EQ(t.layer("Motorcycle"), -1);
  EXPECT_EQ(t.layer(""), -1);
  EXPECT_EQ(t.name(3), "");
  EXPECT_EQ(t.name(-1), "");
  EXPECT_EQ(t.name(32), "");
}

TEST(LayerTable, ListedNamesReplaceTheBuiltInOnes) {
  // 31 is the highest number allowed. "Default" is listed again because a list replaces the
  // built-in names as a whole, which is why "Water" is gone below.
  auto t = LayerTable::fromJson(json::parse(R"({"Motorcycle": 8, "Ragdoll": 9, "Deep": 31, "Default": 0})"),
                                "index.json");
  ASSERT_TRUE(t.ok()) << t.error();
  EXPECT_EQ(t->layer("Motorcycle"), 8);
  EXPECT_EQ(t->layer("Ragdoll"), 9);
  EXPECT_EQ(t->layer("Deep"), 31);
  EXPECT_EQ(t->name(31), "Deep");
  EXPECT_EQ(t->layer("Default"), 0);
  EXPECT_EQ(t->layer("Water"), -1) << "only what the list names";
  EXPECT_EQ(t->name(4), "");
  EXPECT_EQ(t->layer("motorcycle"), -1) << "names are case-sensitive";
}

TEST(LayerTable, BadListsAreRefusedNamingTheFileAndEntry) {
  struct Case {
    std::string layers;
    std::string expected;  // the whole message
  };
  // One byte over the limit. The expected message spells out 65 and 64, so changing kMaxNameBytes
  // means changing that text as well.
  const std::string longName(LayerTable::kMaxNameBytes + 1, 'x');
  const std::string longList = R"({")" + longName + R"(": 3})";
  // Values are not converted: 8.5 is not cut to 8, and "8" is not read as a number.
  // 18446744073709551615 is the largest unsigned 64-bit value and would turn into -1 if narrowed
  // to a signed type, so the message must show it unchanged. With 8 given twice, "Rider" is blamed
  // because nlohmann::json keeps object keys sorted and "Bike" comes first.
  const Case cases[] = {
      {R"(["Default"])", "s/index.json: layers: expected an object of layer names to numbers 0 to 31"},
      {R"({"Bike": 32})", "s/index.json: layers: \"Bike\": expected a layer number 0 to 31, got 32"},
      {R"({"Bike": -1})", "s/index.json: layers: \"Bike\": expected a layer number 0 to 31, got -1"},
      {R"({"Bike": 8.5})", "s/index.json: layers: \"Bike\": expected a layer number 0 to 31, got 8.5"},
      {R"({"Bike": "8"})", "s/index.json: layers: \"Bike\": expected a layer number 0 to 31, got \"8\""},
      {R"({"Bike": 18446744073709551615})",
       "s/index.json: layers: \"Bike\": expected a layer number 0 to 31, got 18446744073709551615"},
      {R"({"Bike": 8, "Rider": 8})", "s/index.json: layers: \"Rider\": layer 8 is already named \"Bike\""},
      {R"({"": 3})", "s/index.json: layers: \"\": a layer name must not be empty"},
      {longList, "s/index.json: layers: \"" + longName + "\": name is 65 bytes, longer than 64"},
  };
  for (const Case& c : cases) {
    auto t = LayerTable::fromJson(json::parse(c.layers), "s/index.json");
    ASSERT_FALSE(t.ok()) << c.layers;
    EXPECT_EQ(t.error(), c.expected) << c.layers;
  }
  // A JSON object cannot hold a name twice, but entries read another way can.
  const json eight = 8, nine = 9;
  // The numbers differ, so the check for a layer named twice cannot be what refuses this list. The
  // entries hold pointers, so eight and nine have to outlive the call.
  auto twice = LayerTable::fromEntries({{"Bike", &eight}, {"Bike", &nine}}, "s/index.json");
  ASSERT_FALSE(twice.ok());
  EXPECT_EQ(twice.error(), "s/index.json: layers: \"Bike\": listed twice");
  // A name of exactly the longest length is fine.
  EXPECT_TRUE(LayerTable::fromJson(json{{std::string(LayerTable::kMaxNameBytes, 'y'), 3}}, "f").ok());
}

// An asset folder with a scene list, one scene and one prefab that name layers.
class SceneListLayers : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    // The process id keeps test processes running at the same time out of each other's folders;
    // the removal that follows clears anything left under a reused id.
    dir_ = std::filesystem::temp_directory_path() / ("layer_table_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "prefabs");
    write("scenes/Ride.json",
          R"({"objects": [{"name": "frame", "layer": "Motorcycle"}, {"name": "hips", "layer": "Ragdoll"}]})");
    write("prefabs/Rig.json", R"({"name": "rig", "layer": "Motorcycle"})");
  }
  void TearDown() override {
    // The engine goes before the folder it was given as its asset directory.
    engine_.reset();
    std::filesystem::remove_all(dir_);
    Debug::SetEcho(true);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before an
  // engine reads it. The parent folder must already exist.
  void write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }
  // The list is written before the engine is created. Assigning to engine_ builds the new engine
  // before the old one is destroyed, so a test that starts twice resets engine_ in between.
  void start(const std::string& index) {
    write("scenes/index.json", index);
    EngineOptions o;
    o.assetDir = dir_;
    engine_ = std::make_unique<Engine>(o);
  }
  std::filesystem::path dir_;
  std::unique_ptr<Engine> engine_;
};

TEST_F(SceneListLayers, NamesReachTheSceneLoaderAndLayerMask) {
  start(R"({"scenes": ["Ride"], "layers": {"Default": 0, "Motorcycle": 8, "Ragdoll": 12}})");
  ASSERT_TRUE(SceneManager::LoadSceneImmediately("Ride").ok());
  EXPECT_EQ(GameObject::Find("frame")->layer, 8);
  EXPECT_EQ(GameObject::Find("hips")->layer, 12);
  EXPECT_EQ(LayerMask::NameToLayer("Motorcycle"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Ragdoll"), 12);
  EXPECT_EQ(LayerMask::LayerToName(12), "Ragdoll");
  // "Water" is not in this list and adds no bit, leaving 256 + 4096 = 4352.
  EXPECT_EQ(LayerMask::GetMask({"Motorcycle", "Ragdoll", "Water"}), (1 << 8) | (1 << 12));
}

TEST_F(SceneListLayers, APrefabBeforeAnySceneStillReadsTheList) {
  start(R"({"scenes": ["Ride"], "layers": {"Motorcycle": 8}})");
  // No scene has been loaded yet, so the prefab's "Motorcycle" can only become 8 if instantiating
  // it reads the scene list.
  GameObject* rig = Instantiate("Rig");
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->layer, 8);
  EXPECT_EQ(LayerMask::NameToLayer("Motorcycle"), 8);
}

TEST_F(SceneListLayers, AListWithoutLayersKeepsTheEngineNames) {
  start(R"({"scenes": ["Ride"]})");
  // Ride.json uses "Motorcycle", which the built-in names lack, so the load fails on the layer and
  // not on the list.
  auto r = SceneManager::LoadSceneImmediately("Ride");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("expected a layer name or a number 0 to 31"), std::string::npos) << r.error();
  EXPECT_EQ(LayerMask::NameToLayer("Motorcycle"), -1);
  EXPECT_EQ(LayerMask::NameToLayer("Water"), 4);
}

TEST_F(SceneListLayers, ABadTableFailsTheListAndLeavesTheNamesAlone) {
  // "Motorcycle" is valid and comes before the bad entry, so it would be left behind if names were
  // put in place one at a time.
  start(R"({"scenes": ["Ride"], "layers": {"Motorcycle": 8, "Ragdoll": 40}})");
  auto r = SceneManager::LoadSceneImmediately("Ride");
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error().find("index.json: layers: \"Ragdoll\": expected a layer number 0 to 31, got 40"),
            std::string::npos)
      << r.error();
  EXPECT_EQ(LayerMask::NameToLayer("Motorcycle"), -1) << "no half table";
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
}

TEST_F(SceneListLayers, EachEngineStartsFromTheEngineNames) {
  start(R"({"scenes": ["Ride"], "layers": {"Motorcycle": 8}})");
  // Makes the first engine take in its list, so that the checks after the reset would notice a
  // name that outlived it.
  ASSERT_NE(Instantiate("Rig"), nullptr);
  engine_.reset();
  EXPECT_EQ(LayerMask::NameToLayer("Motorcycle"), -1) << "no engine: the engine's own names";
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  start(R"({"scenes": ["Ride"]})");
  EXPECT_EQ(LayerMask::NameToLayer("Motorcycle"), -1);
}

}  // namespace
}  // namespace engine
