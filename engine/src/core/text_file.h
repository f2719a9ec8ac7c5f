#pragma once
// Reading a whole data file (scene, prefab, settings, input script) with a size
// bound. A plain ifstream opens a folder without complaint and reads it as
// empty, and reads a file of any size; both are errors here.

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/result.h"

namespace engine {

/// The whole file, at most `maxBytes` bytes; errors name the path (cannot open, a folder, too large).
Result<std::string> readTextFile(const std::filesystem::path& path, size_t maxBytes);

}  // namespace engine
