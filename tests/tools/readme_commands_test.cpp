// Every `stuntbike` command line the README shows runs as written (headless, with a
// fresh data folder), so the README never teaches a command that fails.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The README's command lines for the built game: indented code lines starting with the
// binary's path, continuation lines ("\" at the end) joined.
std::vector<std::string> readmeCommands(const fs::path& readme) {
  std::ifstream in(readme);
  std::vector<std::string> out;
  std::string line, pending;
  const std::string prefix = "build/release/stuntbike";
  while (std::getline(in, line)) {
    if (line.rfind("    ", 0) != 0) {
      pending.clear();
      continue;
    }
    std::string code = line.substr(4);
    while (!code.empty() && code.front() == ' ') code.erase(0, 1);
    if (pending.empty() && code.rfind(prefix, 0) != 0) continue;
    const bool continues = !code.empty() && code.back() == '\\';
    if (continues) code.pop_back();
    pending += code;
    if (continues) continue;
    out.push_back(pending);
    pending.clear();
  }
  return out;
}

TEST(Readme, EveryGameCommandItShowsRuns) {
  const fs::path repo = fs::path(STUNTBIKE_TEST_DIR).parent_path();
  const auto commands = readmeCommands(repo / "README.md");
  ASSERT_FALSE(commands.empty()) << "the README shows no game command: the parser is out of step with it";
  int n = 0;
  for (std::string cmd : commands) {
    SCOPED_TRACE(cmd);
    EXPECT_NE(cmd.find("--headless"), std::string::npos) << "README commands must run headless to be checked";
    const fs::path data = fs::temp_directory_path() /
                          ("stuntbike-readme-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(data);
    cmd.replace(0, std::string("build/release/stuntbike").size(), STUNTBIKE_BINARY);
    const std::string run =
        "cd '" + repo.string() + "' && " + cmd + " --data-dir '" + data.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0) << run;
    fs::remove_all(data);
  }
}

}  // namespace
