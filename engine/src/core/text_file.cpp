/*
 * Reads a file into a string chunk by chunk, checking the size limit before opening and again as
 * data arrives.
 */
#include "core/text_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

namespace engine {

Result<std::string> readTextFile(const std::filesystem::path& path, size_t maxBytes) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return Error{path.string() + ": is a folder, not a file"};
  auto tooLarge = [&] {
    return Error{path.string() + ": larger than the limit of " + std::to_string(maxBytes) + " bytes"};
  };
  // When no size can be had, ec is set and the limit is left to the loop below.
  if (auto size = std::filesystem::file_size(path, ec); !ec && size > maxBytes) return tooLarge();
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error{path.string() + ": cannot read: " + std::strerror(errno)};
  std::string text;
  char buf[65536];
  // The last, short read fails but still counts its bytes, so the gcount() test keeps the tail.
  while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    text.append(buf, static_cast<size_t>(in.gcount()));
    if (text.size() > maxBytes) return tooLarge();  // a pipe or a file that grew
  }
  if (in.bad()) return Error{path.string() + ": cannot read: " + std::strerror(errno)};
  return text;
}

}  // namespace engine
