#pragma once
// Reading a whole file that came from outside the game (a replay, a ghost, a
// scene, an input script) so that no file can hang or swamp the game: only a
// regular file is read (a FIFO, device, socket or folder is refused without
// waiting on it), its size is checked before a byte is read, and the read stops
// at the limit even when the file grows meanwhile.

#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/result.h"

namespace engine {

/// Whether the last part of the path may be a symbolic link.
enum class Links {
  Follow,  ///< a link is followed (a path the player typed)
  Refuse,  ///< a link is refused (files in the game's own data folder)
};

/// The whole file, at most `maxBytes` bytes; errors name the path and say why (missing, a folder, not a
/// regular file, a link when `links` refuses them, too large, a read error).
Result<std::string> readDataFile(const std::filesystem::path& path, size_t maxBytes,
                                 Links links = Links::Follow);

}  // namespace engine
