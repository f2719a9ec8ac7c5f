// user-dirs.dirs holds lines like XDG_PICTURES_DIR="$HOME/Pictures": a quoted path,
// absolute or starting with $HOME/. Anything else is not a folder we may write to.

#include "storage/user_dirs.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace engine {

namespace fs = std::filesystem;

namespace {
// An unset or relative HOME counts as unknown, since a relative one would make the result depend
// on the current directory.
fs::path homeDir() {
  const char* home = std::getenv("HOME");
  return home && home[0] == '/' ? fs::path(home) : fs::path();
}
}  // namespace

fs::path picturesDir() {
  const fs::path home = homeDir();
  fs::path config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
    config = xdg;
  else if (!home.empty())
    config = home / ".config";
  else
    return {};
  // A missing file needs no test of its own: reading fails at once and the function returns empty.
  std::ifstream in(config / "user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    // The key must start the line, so commented lines are skipped; the first match decides the
    // result.
    if (line.rfind(key, 0) != 0) continue;
    const size_t end = line.find('"', key.size());
    if (end == std::string::npos) return {};
    std::string value = line.substr(key.size(), end - key.size());
    fs::path dir;
    // "$HOME/" is six characters, so "$HOME/Pictures" becomes home / "Pictures".
    if (value.rfind("$HOME/", 0) == 0 && !home.empty())
      dir = home / value.substr(6);
    else if (!value.empty() && value[0] == '/')
      dir = value;
    else
      return {};
    dir = dir.lexically_normal();
    // "$HOME/" normalises with a trailing slash, which compares unequal to the plain home path, so
    // both spellings are tested.
    if (!home.empty() && (dir == home.lexically_normal() || dir == (home / "").lexically_normal())) return {};
    return dir;
  }
  return {};
}

fs::path screenshotDir(const fs::path& dataDir, std::string_view product) {
  const fs::path pictures = picturesDir();
  return pictures.empty() ? dataDir : pictures / product;
}

}  // namespace engine
