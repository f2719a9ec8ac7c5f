// stuntbike-server: rankings of verified rides over HTTP/JSON (docs/server.md).
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "server/api.h"
#include "server/store.h"
#include "server/verifier.h"

namespace {

namespace fs = std::filesystem;

const char* kUsage =
    "usage: stuntbike-server --db FILE [options]\n"
    "  --db FILE             the SQLite file of players, uploads and boards (created when missing)\n"
    "  --port N              TCP port (default 8480; 0 picks a free one, printed at start)\n"
    "  --host ADDR           address to listen on (default 0.0.0.0)\n"
    "  --verifier BIN        a game binary to ride uploads again with; repeat for several builds\n"
    "                        (default: the stuntbike beside this program); the first is the default board\n"
    "  --scratch DIR         where verification runs keep their files (default: FILE.verify)\n"
    "  --verify-memory MIB   address-space cap of a verification run (default 1024; 0: none)\n"
    "  --rates off           no rate limits (tests on loopback)\n"
    "  --help                this text\n";

// The help text repeats these defaults in words, so the two must change together. An empty scratch
// or verifier list is filled in by main(), while an empty db is an error.
struct Options {
  std::string db, host = "0.0.0.0", scratch;
  int port = 8480;
  std::vector<std::string> verifiers;
  std::uint64_t memoryMiB = server::VerifyLimits{}.memoryMiB;
  bool rates = true;
};

// Apart from help, options come in pairs of name and value. A repeated option overwrites the
// earlier value, except --verifier, which adds to the list in order. False means the message is
// already printed.
bool parseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Tested before the check for a value, since help takes none. Only option positions are looked
    // at: in "--db --help" the second word is the file's name.
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "error: %s needs a value\n%s", a.c_str(), kUsage);
      return false;
    }
    const std::string v = argv[++i];
    char* end = nullptr;
    if (a == "--db") {
      o.db = v;
    } else if (a == "--host") {
      o.host = v;
    } else if (a == "--scratch") {
      o.scratch = v;
    } else if (a == "--verifier") {
      o.verifiers.push_back(v);
    } else if (a == "--port") {
      long p = std::strtol(v.c_str(), &end, 10);
      // A character left over after the number, as in "80x", makes *end non-zero. A number too
      // large for long is clamped by strtol and so fails the range test.
      if (*end || p < 0 || p > 65535) {
        std::fprintf(stderr, "error: --port: \"%s\" is not a port (0 to 65535)\n", v.c_str());
        return false;
      }
      o.port = static_cast<int>(p);
    } else if (a == "--verify-memory") {
      long m = std::strtol(v.c_str(), &end, 10);
      // The upper bound is 1048576 MiB, or 1 TiB.
      if (*end || m < 0 || m > (1 << 20)) {
        std::fprintf(stderr, "error: --verify-memory: \"%s\" is not a size in MiB\n", v.c_str());
        return false;
      }
      o.memoryMiB = static_cast<std::uint64_t>(m);
    } else if (a == "--rates") {
      if (v != "off" && v != "on") {
        std::fprintf(stderr, "error: --rates is on or off\n");
        return false;
      }
      o.rates = v == "on";
    } else {
      std::fprintf(stderr, "error: unknown option %s\n%s", a.c_str(), kUsage);
      return false;
    }
  }
  if (o.db.empty()) {
    std::fprintf(stderr, "error: --db FILE is needed\n%s", kUsage);
    return false;
  }
  return true;
}

// Escapes just the quote and the backslash, which suffices because the callers pass fixed messages
// without control characters.
std::string jsonError(const std::string& why) {
  std::string out = "{\"error\":\"";
  for (char c : why) out += (c == '"' || c == '\\') ? std::string("\\") + c : std::string(1, c);
  return out + "\"}\n";
}

}  // namespace

// Exits with 2 for bad arguments or an unusable verifier, 1 when it cannot listen or an exception
// ends the setup, and 0 after a stop by signal. The order of the steps below matters: signals are
// blocked before any thread exists, and the worker starts only once the port is bound.
int main(int argc, char** argv) {
  Options o;
  if (!parseArgs(argc, argv, o)) return 2;
  // The default binary is found beside this program's own file, through Linux's /proc, so the
  // working directory does not matter.
  if (o.verifiers.empty())
    o.verifiers.push_back((fs::canonical("/proc/self/exe").parent_path() / "stuntbike").string());
  if (o.scratch.empty()) o.scratch = o.db + ".verify";

  // SIGINT and SIGTERM end the server from a thread of their own (stop() is no signal handler's work).
  sigset_t sigs;
  sigemptyset(&sigs);
  sigaddset(&sigs, SIGINT);
  sigaddset(&sigs, SIGTERM);
  // Threads inherit this mask, so it must be set before the first one starts. A thread with these
  // signals unblocked could receive one, and its default action would end the process without the
  // orderly stop.
  pthread_sigmask(SIG_BLOCK, &sigs, nullptr);
  // A client that hangs up while being written to then causes a write error on that connection
  // instead of killing the process.
  signal(SIGPIPE, SIG_IGN);

  try {
    server::VerifierSet verifiers;
    for (const std::string& v : o.verifiers)
      if (std::string err = verifiers.add(v); !err.empty()) {
        std::fprintf(stderr, "error: --verifier %s\n", err.c_str());
        return 2;
      }
    server::Store store(o.db);
    // Runs before the worker starts, so the jobs found as running are leftovers of an earlier
    // process and not ones this process is riding.
    if (int n = store.recoverRunning())
      std::fprintf(stderr, "%d interrupted verification(s) queued again\n", n);
    server::ApiLimits limits;
    // RateLimiter lets everything through at a rate of 0, whatever the burst. This must come
    // before the Api is built, which copies the limits; the caps on size and ride length stay in
    // force.
    if (!o.rates)
      limits.addressPerMinute = limits.uploadsPerMinute = limits.newPlayersPerMinute =
          limits.renamesPerMinute = 0;
    server::Api api(store, verifiers, limits);
    server::VerifyLimits vl;
    vl.memoryMiB = o.memoryMiB;
    server::VerifierWorker worker(store, verifiers, vl, o.scratch);

    httplib::Server http;
    // One byte of slack lets a body just over the cap reach the Api, whose 413 names the limit.
    // With the 4194304-byte default, 4194305 bytes are refused there and 4194306 by httplib.
    http.set_payload_max_length(limits.maxReplayBytes + 1);
    http.set_read_timeout(10, 0);
    http.set_write_timeout(10, 0);
    http.set_keep_alive_timeout(5);
    http.set_keep_alive_max_count(100);
    // A connection holds a pool thread while it is open, which is why the timeouts above are
    // short. Up to eight requests can be in api.handle() at once, so what they share needs its own
    // locking. httplib takes ownership of the pool.
    http.new_task_queue = [] { return new httplib::ThreadPool(8); };
    auto handler = [&api](const httplib::Request& r, httplib::Response& res) {
      size_t headerBytes = 0;
      // The 4 stands for the ": " and the line end of each header: "Host: a" counts 4 + 1 + 4 = 9
      // bytes, as on the wire.
      for (auto& [k, v] : r.headers) headerBytes += k.size() + v.size() + 4;
      if (r.headers.size() > 64 || headerBytes > 16384) {
        res.status = 431;
        res.set_content(jsonError("at most 64 headers and 16 KiB of them"), "application/json");
        return;
      }
      server::ApiRequest q{r.method, r.path, {}, {}, r.body, r.remote_addr};
      for (auto& [k, v] : r.params) q.query.emplace(k, v);
      for (auto& [k, v] : r.headers) {
        std::string lower = k;
        // The Api looks up "authorization" in a plain, case-sensitive map, so a client's
        // "Authorization" would not be found without this.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        q.headers.emplace(lower, v);
      }
      server::ApiResponse a = api.handle(q);
      res.status = a.status;
      res.set_content(a.body, a.contentType.c_str());
    };
    // Methods the Api never accepts are registered too, so that they get its JSON answers and not
    // httplib's own.
    http.Get(".*", handler);
    http.Post(".*", handler);
    http.Put(".*", handler);
    http.Delete(".*", handler);
    http.Patch(".*", handler);
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
      // httplib calls this for every error status, including those the Api set. A body that is
      // already there is kept; only httplib's own bare refusals get a text.
      if (!res.body.empty()) return;
      const char* why = res.status == 413   ? "the body is larger than the server takes (send a replay as "
                                              "Content-Type: text/plain; form bodies stop at 8 KiB)"
                        : res.status == 414 ? "the address is too long"
                        : res.status == 400 ? "the request is not well-formed HTTP"
                                            : "the request cannot be served";
      res.set_content(jsonError(why), "application/json");
    });
    // Api::handle turns its own exceptions into a response, so this is for those thrown around it,
    // such as while the request is being copied.
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
      res.status = 500;
      res.set_content(jsonError("the server failed on this request"), "application/json");
    });

    int port = o.port;
    if (port == 0) {
      port = http.bind_to_any_port(o.host.c_str());
    } else if (!http.bind_to_port(o.host.c_str(), port)) {
      port = -1;
    }
    // Both ways of binding report failure as a negative port. The message uses o.port because port
    // no longer holds the number asked for.
    if (port < 0) {
      std::fprintf(stderr, "error: cannot listen on %s:%d\n", o.host.c_str(), o.port);
      return 1;
    }
    worker.start();
    std::thread stopper([&http, sigs] {
      int sig = 0;
      sigwait(&sigs, &sig);
      http.stop();
    });
    // Detached because it may still sit in sigwait when listening ends for another reason; joining
    // it would then hang.
    stopper.detach();
    std::printf("stuntbike-server listening on %s:%d (builds:", o.host.c_str(), port);
    for (auto& b : verifiers.builds()) std::printf(" %s", b.c_str());
    std::printf(")\n");
    // Stdout is buffered in full when it is a pipe, so without the flush a parent waiting to read
    // the port chosen for --port 0 might never see it.
    std::fflush(stdout);
    // Blocks until stop() is called. The worker is stopped next, while the store and verifiers it
    // refers to still exist.
    http.listen_after_bind();
    worker.stop();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
  return 0;
}
