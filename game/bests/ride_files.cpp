/*
 * Names ride files and puts them on disk so that a crash or a second running game does not leave a
 * damaged or overwritten one. Bytes go to a temporary name with writeNew(), then move to their
 * final name, with renameNew() where an existing file must survive; syncFolder() afterwards makes
 * the new name itself last. isStaleTemporary() recognises leftovers by the pid that temporaryFor()
 * puts in the name.
 */
#include "game/bests/ride_files.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

using namespace engine;
namespace fs = std::filesystem;

namespace rideFiles {

std::string freshId() {
  unsigned char bytes[8] = {};
  size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  if (got < sizeof bytes) {
    // No system randomness: the pid and the clock still keep two games' names apart.
    unsigned long long v = static_cast<unsigned long long>(getpid()) * 0x9E3779B97F4A7C15ull ^
                           static_cast<unsigned long long>(clock());
    std::memcpy(bytes, &v, sizeof bytes);
  }
  static const char* hex = "0123456789abcdef";
  std::string out;
  // Two digits a byte, high half first, so an id has 16 characters.
  for (unsigned char b : bytes) {
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

Result<void> writeNew(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  // Its error is ignored: if the folder is still missing, open() fails and reports why.
  fs::create_directories(fs::path(path).parent_path(), ec);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return Error{path + ": cannot create it: " + std::strerror(errno)};
  size_t done = 0;
  int err = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of nothing sets no errno, so it is reported as a full disk instead of being
      // retried forever.
      err = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // Synced before the caller renames the file, so the final name cannot come to point at bytes
  // that never reached the disk.
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  // A half-written file left behind would make the next O_EXCL open of this name fail.
  if (err) {
    ::unlink(path.c_str());
    return Error{path + ": cannot write it: " + std::strerror(err)};
  }
  return {};
}

std::string temporaryFor(const std::string& final) { return final + "." + std::to_string(getpid()) + ".tmp"; }

Result<void> renameNew(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  int err = errno;
  if (err == EINVAL || err == ENOSYS) {
    // A filesystem without RENAME_NOREPLACE: link + unlink refuses an existing name just the same.
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return {};
    }
    err = errno;
  }
  return Error{to + ": cannot rename " + from + " to it: " + std::strerror(err)};
}

void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool isStaleTemporary(const std::string& name) {
  constexpr std::string_view kTail = ".tmp";
  if (name.size() <= kTail.size() || name.compare(name.size() - kTail.size(), kTail.size(), kTail) != 0)
    return false;
  const std::string stem = name.substr(0, name.size() - kTail.size());
  const size_t dot = stem.rfind('.');
  if (dot == std::string::npos) return true;  // not one of ours: an older game's fixed name
  char* end = nullptr;
  const long pid = std::strtol(stem.c_str() + dot + 1, &end, 10);
  if (!end || *end != '\0' || pid <= 0) return true;
  if (pid == getpid()) return true;  // written before this run started: a dead game's pid reused
  // Signal 0 sends nothing and only asks whether the process exists. For "ride.4711.tmp" that is
  // pid 4711; a refusal for lack of permission means it is alive, so the file is kept.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// SIGKILL cannot be caught, so no destructor or buffer flush runs: the files stay as a crash at
// that step would leave them.
void killPoint(const char* step) {
  const char* at = std::getenv("STUNTBIKE_KILL_AT");
  if (at && std::strcmp(at, step) == 0) ::raise(SIGKILL);
}

}  // namespace rideFiles
