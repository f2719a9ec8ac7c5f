#pragma once
// PNG writing for screenshots.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// Writes RGBA pixels (top row first) as a PNG; false and *error when the file cannot be written.
bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error);

}  // namespace engine
