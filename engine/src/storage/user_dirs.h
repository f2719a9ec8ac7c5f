#pragma once
// The user's folders by the XDG rules: where F12 screenshots go. (The data folder
// for saved preferences is defaultDataDir(), in prefs_store.h.)

#include <filesystem>

namespace engine {

/// The pictures folder named by XDG_PICTURES_DIR in `$XDG_CONFIG_HOME/user-dirs.dirs` (default
/// `~/.config/user-dirs.dirs`), or empty when it names none, names the home folder itself (the way to
/// switch it off), or the file is absent.
std::filesystem::path picturesDir();
/// Where F12 screenshots go: `<pictures>/<product>`, else `dataDir` (never the current directory).
std::filesystem::path screenshotDir(const std::filesystem::path& dataDir, std::string_view product);

}  // namespace engine
