// The committed bike and level files are exactly what tools/levelgen writes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
  EXPECT_EQ(compared, 1 + 15 + 2 + 1) << "the bike, fifteen levels, two results scenes and the menu";
  fs::remove_all(out);
}

}  // namespace
