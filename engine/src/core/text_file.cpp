/*
 * Reads a regular file whole into a string under a byte limit, and turns a failure into an error
 * that starts with the path. The type and size tests use the open descriptor rather than the path,
 * so they apply to the same file that is then read. readTextFile is this read with symbolic links
 * followed.
 */
#include "core/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/data_file.h"

namespace engine {

namespace {

// Closes the descriptor on the early error returns too; -1 means the open failed.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

Result<std::string> readDataFile(const std::filesystem::path& path, size_t maxBytes, Links links) {
  const std::string name = path.string();
  auto tooLarge = [&] {
    return Error{name + ": larger than the limit of " + std::to_string(maxBytes) + " bytes"};
  };
  // Non-blocking, so a FIFO in the file's place is refused below instead of waiting for a writer.
  int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (links == Links::Refuse) flags |= O_NOFOLLOW;
  Fd f{::open(name.c_str(), flags)};
  if (f.fd < 0) {
    if (errno == ELOOP && links == Links::Refuse) return Error{name + ": is a symbolic link, not a file"};
    if (errno == EISDIR) return Error{name + ": is a folder, not a file"};
    return Error{name + ": cannot read: " + std::strerror(errno)};
  }
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) return Error{name + ": cannot read: " + std::strerror(errno)};
  if (S_ISDIR(st.st_mode)) return Error{name + ": is a folder, not a file"};
  if (!S_ISREG(st.st_mode)) return Error{name + ": is not a regular file (a pipe, device or socket)"};
  // A file of exactly maxBytes passes: with a limit of 10, size 10 is read and 11 is refused
  // before reading starts.
  if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n < 0) {
      // A signal interrupted the read before data arrived, so it is tried again.
      if (errno == EINTR) continue;
      return Error{name + ": cannot read: " + std::strerror(errno)};
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
    if (text.size() > maxBytes) return tooLarge();  // the file grew while it was read
  }
  return text;
}

Result<std::string> readTextFile(const std::filesystem::path& path, size_t maxBytes) {
  return readDataFile(path, maxBytes, Links::Follow);
}

}  // namespace engine
