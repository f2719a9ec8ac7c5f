// Scene and prefab files built to break the loader: values a field cannot hold,
// names that escape the asset folder, nesting deep enough to exhaust the stack.
// Each is a load error naming the file, object and field, and loads nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "assets/scene_loader.h"
#include "engine/engine_fixture.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// A component with one field for each kind of value the bad files aim at: integer, float, colour,
// quaternion and resource.
class Holder : public Behaviour {
 public:
  int counter = 0;
  float speed = 0;
  Color tint;
  Quaternion turn;
  std::shared_ptr<Texture> picture;
};

// `levels` objects, each the only child of the one before.
std::string chain(int levels, const std::string& leaf = R"({"name": "leaf"})") {
  // Builds the text in two loops instead of by recursion, so 20000 levels cost the test no stack.
  // The leaf counts as a level: chain(3) is two objects named "n" around the leaf, and chain(1) is
  // the leaf alone.
  std::string s;
  for (int i = 1; i < levels; ++i) s += R"({"name": "n", "children": [)";
  s += leaf;
  for (int i = 1; i < levels; ++i) s += "]}";
  return s;
}

std::string scene(const std::string& objects) { return R"({"objects": [)" + objects + "]}"; }

// Gives each test a temporary asset folder with prefabs that are awkward on purpose, and a
// component type whose fields the scenes fill in.
class HostileSceneTest : public enginetest::EngineFixture {
 protected:
  // The names given here are the JSON keys in the scenes and also appear in the expected messages,
  // as in "Holder.counter", so the two must change together.
  void registerTypes(TypeRegistry& r) override {
    r.add<Holder>("Holder")
        .field("counter", &Holder::counter)
        .field("speed", &Holder::speed)
        .field("tint", &Holder::tint)
        .field("turn", &Holder::turn)
        .field("picture", &Holder::picture);
  }
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's files. The
    // first test builds the same path again, so the pattern must stay the same in both places.
    root_ = std::filesystem::temp_directory_path() / ("hostile_scene_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_ / "assets" / "prefabs");
    // The asset folder is a static setting that outlives the fixture, so the old value is kept for
    // TearDown to restore.
    saved_ = Resources::assetDir();
    Resources::setAssetDir(root_ / "assets");
    // A valid prefab outside the asset folder, which no name may reach.
    write(root_ / "outside.json", R"({"name": "outside"})");
    // A prefab that contains itself. Loading it can only end by hitting a limit.
    write(root_ / "assets" / "prefabs" / "selfish.json",
          R"({"name": "s", "children": [{"prefab": "selfish"}]})");
    // Valid by itself at 20 levels. It serves to go over the object limit, or just meet it, when
    // placed under a scene's own objects.
    write(root_ / "assets" / "prefabs" / "tower20.json", chain(20));
    EngineFixture::SetUp();
  }
  // Undoes SetUp in reverse: the engine goes down while its asset folder is still set and present.
  void TearDown() override {
    EngineFixture::TearDown();
    Resources::setAssetDir(saved_);
    std::filesystem::remove_all(root_);
  }
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before anything loads it.
  static void write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

  std::filesystem::path root_, saved_;
};

// Each case must fail with its own message and leave the world's object count as it was.
TEST_F(HostileSceneTest, BadValuesAreErrorsWithFileObjectAndField) {
  // Wraps bare fields in a Holder on an object named "a", which is why the messages begin with
  // "object a: Holder.".
  auto holder = [](const std::string& fields) {
    return scene(R"({"name": "a", "components": [{"type": "Holder", )" + fields + "}]}");
  };
  // Points at the valid prefab that SetUp wrote outside the asset folder, without .json as prefab
  // names are written. As the file does exist, the refusal has to come from the name check and not
  // from a missing file.
  const std::string outside =
      (std::filesystem::temp_directory_path() / ("hostile_scene_" + std::to_string(::getpid())) / "outside")
          .string();
  struct Case {
    std::string json;
    std::string expected;
  };
  // The numbers sit just past a limit or would change if narrowed. 2147483648 is one above the
  // largest int, and 4294967296 would become layer 0 in 32 bits. 1e39 fits a double but not a
  // float, so the field reports it, while 1e999 overflows a double and fails in the parser. In the
  // nesting cases, 33 chained objects make only 67 JSON levels, under the parser's 128, so the
  // object limit is what answers. With the tower, kMaxObjectDepth - 18 is 14: 13 objects above 20
  // make 33, one too many.
  const Case cases[] = {
      // Type errors that used to escape as library exceptions.
      {scene(R"({"name": 5})"), "objects: name: expected a string, got an integer"},
      {scene(R"({"name": "a", "children": [{"name": [1]}]})"),
       "object a/?: name: expected a string, got an array"},
      {scene(R"({"name": "a", "position": [1e999, 0, 0]})"), "bad JSON: number overflow parsing '1e999'"},
      {holder(R"("speed": -1e999)"), "bad JSON: number overflow"},
      // Numbers a field cannot hold.
      {holder(R"("counter": 18446744073709551615)"),
       "object a: Holder.counter: expected an integer from -2147483648 to 2147483647, got "
       "18446744073709551615"},
      {holder(R"("counter": 3e9)"), "object a: Holder.counter: expected an integer from"},
      {holder(R"("counter": -1e300)"), "object a: Holder.counter: expected an integer from"},
      {holder(R"("counter": 2147483648)"), "object a: Holder.counter: expected an integer from"},
      {holder(R"("speed": 1e39)"), "object a: Holder.speed: number 1e+39 is beyond a float's range"},
      {scene(R"({"name": "a", "position": [1e39, 0, 0]})"), "object a: position: expected [x, y, z]"},
      {scene(R"({"name": "a", "scale": [1, -4e38, 1]})"), "object a: scale: expected [x, y, z]"},
      {scene(R"({"name": "a", "layer": 4294967296})"),
       "object a: layer: expected a layer name or a number 0 to 31"},
      {scene(R"({"name": "a", "layer": 18446744073709551615})"), "object a: layer"},
      {scene(R"({"name": "a", "layer": 3.0})"), "object a: layer"},
      {holder(R"("tint": [2, 0, 0])"), "object a: Holder.tint: colour components must be from 0 to 1"},
      {holder(R"("tint": [0.5, 0.5, 0.5, -0.1])"),
       "object a: Holder.tint: colour components must be from 0 to 1"},
      {holder(R"("turn": [0, 0, 0, 0])"), "object a: Holder.turn: a quaternion must have a length"},
      // A repeated key is an authoring slip the library would silently resolve.
      {scene(R"({"name": "a", "name": "b"})"), "bad JSON: key \"name\" appears twice in one object"},
      {holder(R"("speed": 1, "speed": 2)"), "key \"speed\" appears twice"},
      {R"({"objects": [], "objects": []})", "key \"objects\" appears twice"},
      // Names that leave the asset folder, or that the file system cannot take.
      {scene(R"({"prefab": ")" + outside + R"("})"), "bad prefab name \"" + outside + "\": an absolute path"},
      {scene(R"({"prefab": "../../outside"})"), "\"..\" in the path"},
      {scene(R"({"prefab": "a/./b"})"), "\".\" in the path"},
      {holder(R"("picture": ")" + std::string(300, 'p') + R"(")"),
       "Holder.picture: no texture \"" + std::string(300, 'p') +
           "\" (not a valid resource name: a folder or file "
           "name longer than 250 bytes)"},
      {holder(R"("picture": "a\u0000b")"), "not a valid resource name: a NUL byte"},
      // Nesting.
      {scene(chain(20000)), "bad JSON: nested deeper than 128 levels"},
      {scene(chain(kMaxObjectDepth + 1)), "objects nested deeper than 32 levels"},
      {scene(chain(kMaxObjectDepth - 18, R"({"prefab": "tower20"})")),
       "objects nested deeper than 32 levels"},
      {scene(R"({"prefab": "selfish"})"), "prefabs nested deeper than 8 levels"},
      {scene(R"({"name": "big", "tag": ")" + std::string(kMaxSceneBytes, 't') + R"("})"),
       "larger than the limit of 16777216 bytes"},
  };
  for (const Case& c : cases) {
    // The expected text names the case in a failure, since all cases share the lines below.
    SCOPED_TRACE(c.expected);
    size_t before = state().core.world.objects().size();
    auto r = SceneManager::LoadSceneFromString(c.json, "scenes/hostile.json");
    // ASSERT ends the test here, because without an error there is no message for the checks below
    // to read.
    ASSERT_FALSE(r.ok());
    // The match runs on the whole message; only the failure printout is cut to 500 characters.
    EXPECT_THAT(r.error(), HasSubstr("scenes/hostile.json")) << r.error().substr(0, 500);
    EXPECT_THAT(r.error(), HasSubstr(c.expected)) << r.error().substr(0, 500);
    EXPECT_EQ(state().core.world.objects().size(), before) << "nothing half-loaded";
  }
}

// The counterpart of the test above: values right at the limits must load, which shows that the
// checks do not refuse too much.
TEST_F(HostileSceneTest, ValuesAtTheLimitsLoad) {
  // 3.4e38 lies just under the largest float, about 3.4028e38. The quaternion of object "c" has
  // components whose squares overflow a float, so its length cannot be worked out in plain float
  // arithmetic.
  loadScene(
      scene(R"({"name": "a", "layer": 31, "position": [3.4e38, -3.4e38, 0], "components": [{"type": "Holder",
      "counter": 2147483647, "speed": -3.4e38, "tint": [0, 1, 0.5, 1], "turn": [0, 0, 0, 2]}]},
      {"name": "b", "components": [{"type": "Holder", "counter": -2147483648}]},
      {"name": "c", "components": [{"type": "Holder", "counter": 3.0, "turn": [3e38, 0, 0, 3e38]}]})"));
  auto holder = [](const char* name) { return GameObject::Find(name)->GetComponent<Holder>(); };
  EXPECT_EQ(GameObject::Find("a")->layer, 31);
  EXPECT_EQ(holder("a")->counter, 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would not be
  // an int constant.
  EXPECT_EQ(holder("b")->counter, -2147483647 - 1);
  // An integer field takes 3.0, unlike "layer", for which the test above expects an error.
  EXPECT_EQ(holder("c")->counter, 3) << "a whole float is an integer";
  EXPECT_EQ(holder("a")->speed, -3.4e38f);
  EXPECT_EQ(holder("a")->tint, Color(0, 1, 0.5f, 1));
  // [0, 0, 0, 2] has length 2, so w becomes 2 / 2 = 1.
  EXPECT_EQ(holder("a")->turn.w, 1) << "a quaternion is normalised";
  // Two equal components scale to the square root of one half, about 0.7071, whatever their size.
  EXPECT_NEAR(holder("c")->turn.x, std::sqrt(0.5f), 1e-6f) << "even from components near a float's limit";
  EXPECT_NEAR(holder("c")->turn.w, std::sqrt(0.5f), 1e-6f);

  // The deepest chain allowed, in one file and through a prefab placed under a scene's objects.
  loadScene(scene(chain(kMaxObjectDepth)));
  // The leaf is the innermost object, so finding it shows that the chain was loaded to its full
  // depth.
  EXPECT_NE(GameObject::Find("leaf"), nullptr);
  // kMaxObjectDepth - 19 is 13: 12 objects above the tower's 20 make exactly 32. One more level is
  // the failing case in the test above, so the two together pin the limit from both sides.
  loadScene(scene(chain(kMaxObjectDepth - 19, R"({"prefab": "tower20"})")));
  EXPECT_NE(GameObject::Find("leaf"), nullptr);
}

}  // namespace
