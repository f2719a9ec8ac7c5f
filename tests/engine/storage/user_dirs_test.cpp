// Where F12 screenshots go: the pictures folder of user-dirs.dirs, in stuntbike/,
// else the data folder — never the current directory.

#include "storage/user_dirs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one scope, restoring what was there.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~EnvVar() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(UserDirs, ScreenshotsGoToThePicturesFolderElseTheDataFolder) {
  const fs::path config = fs::temp_directory_path() / ("stuntbike-userdirs-" + std::to_string(::getpid()));
  fs::create_directories(config);
  EnvVar xdg("XDG_CONFIG_HOME", config.c_str());
  EnvVar home("HOME", "/home/rider");
  struct Case {
    const char* file;  // user-dirs.dirs ("" = none)
    const char* expected;
  };
  const Case cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Pictures\"\n",
       "/home/rider/Pictures/stuntbike"},
      {"# a comment\nXDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos/stuntbike"},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", "/data"},        // pointing at home switches it off
      {"XDG_PICTURES_DIR=\"relative/dir\"\n", "/data"},  // not a path we may write to
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\n", "/data"},  // unterminated
      {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/data"},
      {"", "/data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove(config / "user-dirs.dirs");
    if (*c.file) std::ofstream(config / "user-dirs.dirs") << c.file;
    EXPECT_EQ(engine::screenshotDir("/data", "stuntbike"), fs::path(c.expected));
  }
  fs::remove_all(config);
}

}  // namespace
