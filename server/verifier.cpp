/*
 * Plays uploaded replays again in a child process of the game and turns its exit status and log
 * into a verdict. The worker thread claims a job from the store, verifyReplay() runs the child
 * under its limits, judge() reads the result, and the loop records the verdict or puts the job
 * back. Trouble on the server's side is kept apart from a bad ride, so that only the latter is
 * refused at once. Binaries must be registered before start(), because the loop copies the list of
 * builds once and reads the set without a lock.
 */
#include "server/verifier.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/bests/replay_file.h"

namespace server {

namespace fs = std::filesystem;

// Zero-padded to a fixed width, as builds are compared as text: 255 becomes 00000000000000ff. The
// 16 digits and the terminator fit the buffer.
std::string hashHex(std::uint64_t h) {
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

std::string VerifierSet::add(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // On Linux a directory can be opened as a stream, so opening alone does not prove there is a
  // file to hash.
  if (!in || !fs::is_regular_file(path)) return path + ": cannot read the game binary";
  std::ostringstream ss;
  ss << in.rdbuf();
  // The same hash the game stamps on its replays: FNV-1a of its own executable.
  const std::string build = hashHex(contentHash(ss.str()));
  // The path is made absolute so that it still holds if the working directory changes. Adding
  // identical content from a second path replaces the first path under the same build.
  bins_[build] = fs::absolute(path).string();
  if (primary_.empty()) primary_ = build;
  return {};
}

// The order is that of the map's keys, not of registration; primary() is what remembers the first
// one added.
std::vector<std::string> VerifierSet::builds() const {
  std::vector<std::string> out;
  for (auto& [b, _] : bins_) out.push_back(b);
  return out;
}

namespace {

// Searches from the end, so the last line with the mark wins over earlier ones. Returns the rest
// of that line without its newline, or empty when the mark is absent.
std::string lineAfter(const std::string& log, const std::string& mark) {
  size_t at = log.rfind(mark);
  if (at == std::string::npos) return {};
  at += mark.size();
  size_t end = log.find('\n', at);
  return log.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Keeps the first `cap` bytes at most. A file that cannot be opened gives an empty string, since
// nothing was read.
std::string readCapped(const std::string& path, size_t cap) {
  std::ifstream in(path, std::ios::binary);
  std::string s(cap, '\0');
  in.read(s.data(), static_cast<std::streamsize>(cap));
  s.resize(static_cast<size_t>(in.gcount()));
  return s;
}

// Cuts the network off in the child: a namespace of its own has only a loopback that is down.
bool isolateNetwork() {
  // The plain call needs privilege. Without it, a new user namespace taken in the same call can
  // grant the right to make the network one. Linux allows that only in a single-threaded process,
  // which the child is after fork.
  if (unshare(CLONE_NEWNET) == 0) return true;
  return unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0;
}

}  // namespace

// The verdict starts as Refused, so a branch that sets only a reason refuses the ride. The order
// of the tests matters, from how the process ended down to what it printed.
Verdict judge(const std::string& log, int status, bool cutByUs, double allowedSeconds) {
  Verdict v;
  char buf[160];
  // Must come before the signal test: our own cut is also a SIGKILL, and would otherwise pass for
  // an outside kill and be run again.
  if (cutByUs) {
    std::snprintf(buf, sizeof buf, "the ride took longer than %.0f s to play again", allowedSeconds);
    v.reason = buf;
    return v;
  }
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    if (sig == SIGKILL) {
      v.kind = Verdict::Kind::Interrupted;
      v.reason = "the verifier was killed";
    } else if (sig == SIGXCPU) {
      v.reason = "the ride used more processor time than allowed";
    } else if (sig == SIGXFSZ) {
      v.reason = "the ride wrote more log than allowed";
    } else {
      std::snprintf(buf, sizeof buf, "the game stopped on this ride (signal %d)", sig);
      v.reason = buf;
    }
    return v;
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const std::string measured = lineAfter(log, "replay: measured ");
  if (code == 2) {
    std::string why = lineAfter(log, "cannot play the replay: ");
    if (why.empty()) why = lineAfter(log, "error: ");
    v.reason = why.empty() ? "the game refused the replay" : why;
    return v;
  }
  if (code == 1) {
    // A measured time with exit code 1 means the game did time a finish, but not the claimed one.
    v.reason = measured.empty() ? "the ride does not reach the finish"
                                : "the ride does not reach the finish in the time it claims";
    return v;
  }
  if (code != 0) {
    std::snprintf(buf, sizeof buf, "the game exited with status %d on this ride", code);
    v.reason = buf;
    return v;
  }
  int h = -1;
  char rest[64] = {0};
  // Exit code 0 is not enough; the time must be readable too. "1234 hundredths, clean" gives h =
  // 1234 and rest = "clean". The width 63 leaves room for the terminator in `rest`, and a zero or
  // negative time is turned down.
  if (measured.empty() || std::sscanf(measured.c_str(), "%d hundredths, %63[^\n]", &h, rest) != 2 || h <= 0) {
    v.reason = "the game gave no measured time";
    return v;
  }
  if (std::string(rest) != "clean") {
    v.reason = "the bike crashed before the finish line";
    return v;
  }
  v.kind = Verdict::Kind::Accepted;
  v.hundredths = h;
  return v;
}

Verdict verifyReplay(const std::string& binary, const std::string& replay, double rideSeconds,
                     const VerifyLimits& lim, const std::string& scratch) {
  // The folder is named after the job, so an earlier run of it may have left files behind, as the
  // Unavailable returns below do not clean up. The child must start with an empty data folder.
  fs::remove_all(scratch);
  fs::create_directories(scratch + "/data");
  const std::string file = scratch + "/upload.replay", log = scratch + "/log.txt";
  {
    std::ofstream out(file, std::ios::binary);
    out << replay;
    // Flushing brings out a full disk now. A cut-off file would otherwise reach the game and be
    // refused as if the upload were bad.
    if (!out.flush())
      return Verdict{Verdict::Kind::Unavailable, 0, "the verifier's scratch folder is not writable"};
  }
  // With the default limits a ride claimed at 60 s gets 10 + 3 * 60 = 190 s.
  const double allowed = lim.baseSeconds + lim.rideFactor * rideSeconds;

  // Everything the child needs is made before fork: after it, only system calls.
  std::vector<std::string> args = {binary,       "--headless",      "--replay",  file,
                                   "--data-dir", scratch + "/data", "--setting", "ads.enabled=false"};
  // This is the child's whole environment, not an addition to the server's; apart from the three
  // names below nothing is passed on. The dummy SDL drivers let the game run without a screen or
  // sound device.
  std::vector<std::string> env = {"HOME=" + scratch,
                                  "XDG_DATA_HOME=" + scratch + "/data",
                                  "SDL_AUDIODRIVER=dummy",
                                  "SDL_VIDEODRIVER=dummy",
                                  "PATH=/usr/bin:/bin",
                                  "http_proxy=http://127.0.0.1:9",
                                  "https_proxy=http://127.0.0.1:9"};
  for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LD_LIBRARY_PATH"})
    if (const char* v = std::getenv(keep)) env.push_back(std::string(keep) + "=" + v);
  // These hold pointers into the strings of `args` and `env`, so neither vector may change from
  // here on. execve needs the closing null in both.
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  // Whole seconds, rounded down and then raised by one: 190 s allowed gives 191 s of processor
  // time.
  const rlim_t cpu = static_cast<rlim_t>(allowed) + 1;
  const rlim_t mem = static_cast<rlim_t>(lim.memoryMiB) << 20, outCap = static_cast<rlim_t>(lim.outputMiB)
                                                                        << 20;

  const pid_t pid = fork();
  if (pid < 0) return Verdict{Verdict::Kind::Unavailable, 0, "the verifier could not start the game"};
  if (pid == 0) {
    // The child leads a group of its own, so the cut below can reach processes the game starts as
    // well.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // a killed server leaves no ride running
    int in = open("/dev/null", O_RDONLY),
        out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0600);
    // Exit codes 125 to 127 are how the child reports that it never got as far as the game; the
    // parent maps them to Unavailable. _exit leaves the server's copied stdio buffers and exit
    // handlers alone.
    if (in < 0 || out < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(out, 2);
    if (!isolateNetwork()) _exit(125);
    rlimit r{cpu, cpu};
    setrlimit(RLIMIT_CPU, &r);
    r = {outCap, outCap};
    // Holds for each file the child writes, not just the log. Limits set here survive execve.
    setrlimit(RLIMIT_FSIZE, &r);
    if (mem) {
      r = {mem, mem};
      setrlimit(RLIMIT_AS, &r);
    }
    r = {0, 0};
    setrlimit(RLIMIT_CORE, &r);
    execve(binary.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  using Clock = std::chrono::steady_clock;
  // A steady clock, so setting the system time neither cuts a ride short nor extends it.
  const auto deadline = Clock::now() + std::chrono::duration<double>(allowed);
  int status = 0;
  bool cut = false;
  for (;;) {
    pid_t w = waitpid(pid, &status, WNOHANG);
    if (w == pid) break;
    if (w < 0 && errno != EINTR) return Verdict{Verdict::Kind::Unavailable, 0, "lost the verifier's game"};
    // After the cut the loop goes on until waitpid has collected the child, so no zombie remains.
    // The second kill covers a child that has not yet made its group.
    if (!cut && Clock::now() > deadline) {
      cut = true;
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
    }
    usleep(10000);
  }
  const std::string text = readCapped(log, 1 << 20);
  // These must be caught before judge(), which would turn such a code into a refusal.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 125)
    return Verdict{Verdict::Kind::Unavailable, 0, "the verifier cannot cut the game off the network here"};
  if (WIFEXITED(status) && (WEXITSTATUS(status) == 126 || WEXITSTATUS(status) == 127))
    return Verdict{Verdict::Kind::Unavailable, 0, "the verifier could not start " + binary};
  Verdict v = judge(text, status, cut, allowed);
  fs::remove_all(scratch);
  return v;
}

VerifierWorker::VerifierWorker(Store& store, const VerifierSet& set, VerifyLimits limits,
                               std::string scratchRoot)
    : store_(store), set_(set), limits_(limits), scratch_(std::move(scratchRoot)) {}

VerifierWorker::~VerifierWorker() { stop(); }

// Call once: assigning over a running thread ends the program, and stop_ is never reset, so a
// worker that was stopped does not run again.
void VerifierWorker::start() {
  thread_ = std::thread([this] { loop(); });
}

// The flag is read between jobs, so this can wait for a whole ride to finish and be judged.
// Calling it again does nothing, which lets the destructor call it too.
void VerifierWorker::stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void VerifierWorker::loop() {
  const std::vector<std::string> builds = set_.builds();
  while (!stop_) {
    std::optional<ClaimedJob> c;
    try {
      c = store_.claim(builds);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "verifier: %s\n", e.what());
    }
    if (!c) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    const Job& j = c->job;
    const double seconds = j.claimedHundredths / 100.0;
    // The lookup cannot miss, as claim() returns only jobs of the builds taken from this same set.
    Verdict v = verifyReplay(set_.binary(j.build), c->replay, seconds, limits_,
                             scratch_ + "/job-" + std::to_string(j.id));
    try {
      if (v.kind == Verdict::Kind::Unavailable) {
        // The server's own trouble is never the player's: the job waits until a run is possible.
        std::fprintf(stderr, "verifier: cannot verify ride %lld now: %s\n", static_cast<long long>(j.id),
                     v.reason.c_str());
        store_.requeue(j.id, /*countRun=*/false);
        // Waits two seconds in slices of 100 ms, so that a stop is noticed quickly and a lasting
        // fault does not spin.
        for (int i = 0; i < 20 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        continue;
      }
      // attempts already includes this run. With a limit of 3, interruptions on runs 1 and 2 queue
      // the job again; on run 3 it falls through and is refused with the interruption as the
      // reason.
      if (v.kind == Verdict::Kind::Interrupted && j.attempts < limits_.maxAttempts) {
        std::fprintf(stderr, "verifier: ride %lld interrupted (%s); queued again\n",
                     static_cast<long long>(j.id), v.reason.c_str());
        store_.requeue(j.id);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        continue;
      }
      const bool ok = v.kind == Verdict::Kind::Accepted;
      store_.decide(j.id, ok, v.hundredths, ok ? "" : v.reason);
      std::fprintf(stderr, "verifier: ride %lld of %s on %s %s%s\n", static_cast<long long>(j.id),
                   j.level.c_str(), j.bike.c_str(),
                   ok ? "accepted" : "refused: ", ok ? "" : v.reason.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "verifier: %s\n", e.what());
    }
  }
}

}  // namespace server
