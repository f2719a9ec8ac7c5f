// Every scene the code loads by a literal name is in the shipped scene list: a name
// missing there would leave a player on the loading screen for good. The walk reads
// the sources of game/ and app/ for the literals of scene loads and of the loading
// scene's target; a literal joined to a number ("TraxLevel-" + n) must begin at
// least one listed scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRepo = fs::path(STUNTBIKE_TEST_DIR).parent_path();

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::set<std::string> sceneList() {
  const nlohmann::json index = nlohmann::json::parse(slurp(kRepo / "assets" / "scenes" / "index.json"));
  std::set<std::string> out;
  for (const auto& n : index["scenes"]) out.insert(n.get<std::string>());
  return out;
}

struct Literal {
  std::string text;
  bool prefix;        // joined to more text after it
  std::string where;  // file:line
};

// The string literals of the scene-name expressions on one line: the arguments of LoadScene and
// LoadSceneImmediately, and what is assigned to Loading::levelName.
std::vector<Literal> sceneLiterals(const std::string& line, const std::string& where) {
  static const std::regex call(R"((?:LoadScene|LoadSceneImmediately)\s*\(([^;]*)\))");
  static const std::regex assign(R"(levelName\s*=\s*([^;=][^;]*);)");
  static const std::regex literal(R"re("([^"\\]*)"(\s*\+)?)re");
  std::vector<Literal> out;
  for (const std::regex* r : {&call, &assign})
    for (std::sregex_iterator m(line.begin(), line.end(), *r), end; m != end; ++m) {
      const std::string expr = (*m)[1];
      for (std::sregex_iterator l(expr.begin(), expr.end(), literal); l != end; ++l)
        if ((*l)[1].length() > 0)  // the empty name stands for "nothing chosen yet"
          out.push_back({(*l)[1], (*l)[2].matched, where});
    }
  return out;
}

std::vector<Literal> codeLiterals() {
  std::vector<Literal> out;
  for (const char* dir : {"game", "app"})
    for (const auto& e : fs::recursive_directory_iterator(kRepo / dir)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      std::istringstream in(slurp(e.path()));
      std::string line;
      for (int n = 1; std::getline(in, line); ++n) {
        const size_t comment = line.find("//");
        if (comment != std::string::npos) line.resize(comment);
        const std::string where = fs::relative(e.path(), kRepo).string() + ":" + std::to_string(n);
        for (Literal& l : sceneLiterals(line, where)) out.push_back(std::move(l));
      }
    }
  return out;
}

TEST(SceneNames, TheWalkFindsLiteralsAndPrefixesOfSceneLoads) {
  struct Case {
    const char* line;
    std::vector<std::string> found;  // "+" marks a prefix
  };
  for (const Case& c : std::vector<Case>{
           {R"(SceneManager::LoadScene("Menu");)", {"Menu"}},
           {R"(SceneManager::LoadScene(n == 15 ? "gameWin" : "LevelComplete");)",
            {"gameWin", "LevelComplete"}},
           {R"(Loading::levelName = "TraxLevel-" + std::to_string(n);)", {"TraxLevel-+"}},
           {R"(Loading::levelName = "bikeselection";)", {"bikeselection"}},
           {R"(if (levelName == "x") SceneManager::LoadScene(levelName);)", {}},
           {R"(Debug::Log("LoadScene is not called here");)", {}},
           {R"(static inline std::string levelName = "";)", {}},
       }) {
    std::vector<std::string> got;
    for (const Literal& l : sceneLiterals(c.line, "t")) got.push_back(l.text + (l.prefix ? "+" : ""));
    EXPECT_EQ(got, c.found) << c.line;
  }
}

TEST(SceneNames, EveryLiteralSceneOfTheCodeIsInTheSceneList) {
  const std::set<std::string> listed = sceneList();
  const std::vector<Literal> literals = codeLiterals();
  std::set<std::string> seen;
  for (const Literal& l : literals) {
    seen.insert(l.text);
    if (l.prefix) {
      bool any = false;
      for (const std::string& s : listed) any = any || (s.size() > l.text.size() && s.rfind(l.text, 0) == 0);
      EXPECT_TRUE(any) << l.where << ": no listed scene begins with \"" << l.text << "\"";
    } else {
      EXPECT_TRUE(listed.count(l.text))
          << l.where << ": \"" << l.text << "\" is not in assets/scenes/index.json";
    }
  }
  // the walk reaches the older front end's loads too, not only the current flow's
  for (const char* must :
       {"MenuNew", "LoadingScene", "Menu", "settings", "bikeselection", "StuntLevelselection", "LEVELS"})
    EXPECT_TRUE(seen.count(must)) << must << " was not found in the code: the walk misses a load";
}

}  // namespace
