// The game installed as a desktop game: `cmake --install` into a scratch prefix and
// the Debian package unpacked with dpkg -x both run the recorded ride from another
// folder, find their own data (never the source tree's), and carry a desktop entry,
// icons and metainfo that validate.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The folder of the built game serves as the CMake build folder, from which both the install and
// the package are made.
const fs::path kBuild = fs::path(STUNTBIKE_BINARY).parent_path();
const fs::path kTests = fs::path(STUNTBIKE_TEST_DIR);
// The desktop entry, the metainfo and the icons all carry this name, so changing it in the build
// means changing it here.
const std::string kAppId = "org.stuntbike.StuntBike";

// A second call with the same word in one process empties and returns the same folder. rideWith
// can reuse "run" and "data" because it has removed both by the time it returns.
fs::path scratch(const std::string& what) {
  fs::path p = fs::temp_directory_path() / ("stuntbike-" + what + "-" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// The result is a raw wait status, so compare it only with 0: an exit code of 1 comes back as 256
// on Linux.
int sh(const std::string& cmd) { return std::system(cmd.c_str()); }

// Collects standard output only and drops the exit status, so a caller that needs errors or the
// status has to add them to the command. If the command cannot be started the result is empty.
std::string output(const std::string& cmd) {
  std::string out;
  if (FILE* f = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    ::pclose(f);
  }
  return out;
}

bool have(const char* tool) { return sh(std::string("command -v ") + tool + " >/dev/null 2>&1") == 0; }

// Rides TraxLevel-1 with the installed executable `exe`, run from a folder that is
// neither the build nor the source tree; the scene the run ended in.
std::string rideWith(const fs::path& exe) {
  const fs::path run = scratch("run"), data = scratch("data");
  const fs::path dump = run / "ride.json";
  // env -u removes STUNTBIKE_ASSETS, because a value inherited from the test's surroundings could
  // lead the game to other data and hide a broken install. ride.json is a relative path, so it
  // lands in the run folder that the command changes to.
  const std::string cmd = "cd '" + run.string() + "' && env -u STUNTBIKE_ASSETS '" + exe.string() +
                          "' --headless --scene TraxLevel-1 --input '" +
                          (kTests / "scenarios" / "traxlevel1_ride.rec").string() +
                          "' --until scene:LevelComplete --seconds 40 --dump ride.json --data-dir '" +
                          data.string() + "' 2>/dev/null";
  // Does not stop on failure, as gtest's ASSERT macros cannot be used in a function that returns a
  // value. The folders below are still removed.
  EXPECT_EQ(sh(cmd), 0) << cmd;
  std::ifstream in(dump);
  std::stringstream ss;
  ss << in.rdbuf();
  // If the game wrote no dump the text is empty and the parse gives a discarded value. The caller
  // then gets an empty string, which never equals "LevelComplete".
  auto j = nlohmann::json::parse(ss.str(), nullptr, false);
  fs::remove_all(run);
  fs::remove_all(data);
  return j.is_discarded() ? std::string() : j.value("scene", std::string());
}

// The desktop files of an installed tree under `share`.
void expectDesktopFiles(const fs::path& share) {
  const fs::path desktop = share / "applications" / (kAppId + ".desktop");
  const fs::path metainfo = share / "metainfo" / (kAppId + ".metainfo.xml");
  EXPECT_TRUE(fs::is_regular_file(desktop));
  EXPECT_TRUE(fs::is_regular_file(metainfo));
  // Each size has its own folder in the theme, such as 48x48/apps, and a missing one is named in
  // the failure.
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const std::string dir = std::to_string(size) + "x" + std::to_string(size);
    EXPECT_TRUE(fs::is_regular_file(share / "icons" / "hicolor" / dir / "apps" / (kAppId + ".png"))) << dir;
  }
  EXPECT_TRUE(fs::is_regular_file(share / "icons" / "hicolor" / "scalable" / "apps" / (kAppId + ".svg")));
  // The validators are optional: without them the test prints a note and passes on the file checks
  // above alone.
  if (have("desktop-file-validate"))
    EXPECT_EQ(sh("desktop-file-validate '" + desktop.string() + "'"), 0);
  else
    std::printf("desktop-file-validate is not installed: the desktop entry is not validated\n");
  if (have("appstreamcli"))
    EXPECT_EQ(sh("appstreamcli validate --no-net '" + metainfo.string() + "' >/dev/null"), 0);
  else
    std::printf("appstreamcli is not installed: the metainfo is not validated\n");
}

TEST(Install, IntoAPrefixItFindsItsDataAndFinishesTheRide) {
  const fs::path prefix = scratch("prefix");
  // The rest looks at the installed files, so a failed install ends the test here.
  ASSERT_EQ(sh("cmake --install '" + kBuild.string() + "' --prefix '" + prefix.string() + "' >/dev/null"), 0);
  EXPECT_TRUE(fs::is_regular_file(prefix / "share" / "stuntbike" / "scenes" / "index.json"));
  EXPECT_FALSE(fs::exists(prefix / "share" / "stuntbike" / "textures" / "icons")) << "icons go to the theme";
  for (const char* left : {"bin/stuntbike_tests", "bin/assetgen", "bin/bench_core"})
    EXPECT_FALSE(fs::exists(prefix / left)) << left << " is not part of the game";
  expectDesktopFiles(prefix / "share");
  EXPECT_EQ(rideWith(prefix / "bin" / "stuntbike"), "LevelComplete");

  // Without its data folder it says where it looked, and stops.
  fs::rename(prefix / "share" / "stuntbike", prefix / "share" / "elsewhere");
  // 2>&1 catches the message on either stream, and the echo writes the exit status into the text,
  // since output() does not return it. This comes after the ride, which needs the data folder
  // under its real name.
  const std::string said = output("env -u STUNTBIKE_ASSETS '" + (prefix / "bin" / "stuntbike").string() +
                                  "' --headless --seconds 1 2>&1; echo \"exit $?\"");
  // The message must name the folder beside the installed executable, which shows that the game
  // searched there.
  EXPECT_NE(said.find((prefix / "share" / "stuntbike").string()), std::string::npos) << said;
  EXPECT_NE(said.find("exit 1"), std::string::npos) << said;
  fs::remove_all(prefix);
}

TEST(Install, TheDebianPackageDependsOnItsLibrariesAndRunsUnpacked) {
  // dpkg-shlibdeps works out the library dependencies that are checked below, so without it the
  // test is skipped.
  if (!have("dpkg-shlibdeps")) GTEST_SKIP() << "dpkg-dev is not installed";
  const fs::path out = scratch("deb");
  // -B puts the package into the scratch folder, so the search below cannot find a package from an
  // earlier build.
  ASSERT_EQ(sh("cd '" + kBuild.string() + "' && cpack -G DEB -B '" + out.string() + "' >/dev/null"), 0);
  fs::path deb;
  for (const auto& e : fs::directory_iterator(out))
    if (e.path().extension() == ".deb") deb = e.path();
  ASSERT_FALSE(deb.empty());
  const std::string depends = output("dpkg-deb -f '" + deb.string() + "' Depends");
  // Each name is looked up as part of the Depends line, so "libbullet" also matches a package name
  // with a version after it.
  for (const char* lib : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libbullet", "libsqlite3-0", "libcurl4",
                          "libpugixml1v5", "libpng16-16", "libturbojpeg0", "fonts-dejavu-core", "libgl1"})
    EXPECT_NE(depends.find(lib), std::string::npos) << lib << " missing from: " << depends;
  const fs::path root = scratch("unpacked");
  // dpkg -x only unpacks: it needs no root rights, runs no package scripts and installs no
  // dependencies, so the ride uses the libraries of this machine.
  ASSERT_EQ(sh("dpkg -x '" + deb.string() + "' '" + root.string() + "'"), 0);
  expectDesktopFiles(root / "usr" / "share");
  // The tree lies under a scratch folder and not at /usr, so the game must find its data from its
  // own place and not from a fixed path.
  EXPECT_EQ(rideWith(root / "usr" / "bin" / "stuntbike"), "LevelComplete");
  fs::remove_all(out);
  fs::remove_all(root);
}

}  // namespace
