#pragma once
// A tiny threaded HTTP/1.1 server for tests: binds 127.0.0.1 on an ephemeral port and serves
// path → (status, body, headers, delay before the reply, trickled body). One thread per
// connection; every wait ends promptly when the server is destroyed.
//
// Also: ClosedPort() for a port nobody listens on, and RunUntilDone() to pump the main-thread
// queue until a request completes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/http.h"
#include "engine/main_thread.h"

namespace testnet {

/// What the server answers for one path: Route(200, "body").delay(500).trickle(16, 10) …
struct Route {
  Route(int status = 200, std::string body = {}) : status(status), body(std::move(body)) {}
  /// Waits `ms` before sending anything.
  Route& delay(int ms) {
    delayMs = ms;
    return *this;
  }
  /// Sends the body in pieces of `bytes`, pausing `ms` between them.
  Route& trickle(size_t bytes, int ms) {
    trickleBytes = bytes;
    trickleDelayMs = ms;
    return *this;
  }
  /// Sends no Content-Length: the body ends when the connection closes.
  Route& noLength() {
    contentLength = false;
    return *this;
  }
  /// Adds a response header.
  Route& header(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
  }

  int status;                                                ///< HTTP status code
  std::string body;                                          ///< response body
  std::vector<std::pair<std::string, std::string>> headers;  ///< extra headers (e.g. Location)
  int delayMs = 0;                                           ///< wait before sending anything, ms
  size_t trickleBytes = 0;                                   ///< > 0: send the body in pieces of this size
  int trickleDelayMs = 0;                                    ///< pause between trickled pieces, ms
  bool contentLength = true;                                 ///< false: body ends at connection close
};

class TestHttpServer {
 public:
  TestHttpServer() {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ok_ = ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
          ::listen(listenFd_, 64) == 0;
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }

  ~TestHttpServer() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    acceptor_.join();
    ::close(listenFd_);
    std::vector<std::thread> handlers;
    {
      std::lock_guard lock(mutex_);
      handlers.swap(handlers_);
    }
    for (auto& t : handlers) t.join();
  }

  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  /// True when the server is listening.
  bool ok() const { return ok_; }
  /// The listening port.
  int port() const { return port_; }
  /// "http://127.0.0.1:<port><path>".
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  /// Serves `route` for `path` (exact match, query included); unknown paths get 404.
  void serve(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
  }
  /// Number of requests received for `path`.
  int hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
  }
  /// Number of replies to `path` cut short because the client went away.
  int dropped(const std::string& path) {
    std::lock_guard lock(mutex_);
    return dropped_[path];
  }
  /// The raw header block of the last request received (request line included).
  std::string lastRequest() {
    std::lock_guard lock(mutex_);
    return lastRequest_;
  }

  /// A port on 127.0.0.1 that nothing listens on (bound, then closed).
  static int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
  }

 private:
  bool stopping() {
    std::lock_guard lock(mutex_);
    return stop_;
  }

  // Sleeps up to `ms`; false when the server is stopping.
  bool pause(int ms) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_; });
  }

  void acceptLoop() {
    while (!stopping()) {
      pollfd p{listenFd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::lock_guard lock(mutex_);
      handlers_.emplace_back([this, fd] {
        handle(fd);
        ::close(fd);
      });
    }
  }

  bool sendAll(int fd, const char* data, size_t n) {
    while (n > 0) {
      ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
      if (w <= 0) return false;
      data += w;
      n -= static_cast<size_t>(w);
    }
    return true;
  }

  void handle(int fd) {
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos) {
      if (stopping() || request.size() > 65536) return;
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char buf[4096];
      ssize_t r = ::recv(fd, buf, sizeof buf, 0);
      if (r <= 0) return;
      request.append(buf, static_cast<size_t>(r));
    }
    // "GET /path HTTP/1.1"
    const size_t sp1 = request.find(' ');
    const size_t sp2 = request.find(' ', sp1 + 1);
    const std::string path = request.substr(sp1 + 1, sp2 - sp1 - 1);
    Route route(404, "not found");
    {
      std::lock_guard lock(mutex_);
      ++hits_[path];
      lastRequest_ = request.substr(0, request.find("\r\n\r\n"));
      if (auto it = routes_.find(path); it != routes_.end()) route = it->second;
    }
    if (route.delayMs > 0 && !pause(route.delayMs)) return;
    std::string head = "HTTP/1.1 " + std::to_string(route.status) + " Test\r\nConnection: close\r\n";
    if (route.contentLength) head += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
    for (const auto& [k, v] : route.headers) head += k + ": " + v + "\r\n";
    head += "\r\n";
    auto gone = [&] {
      std::lock_guard lock(mutex_);
      ++dropped_[path];
    };
    if (!sendAll(fd, head.data(), head.size())) return gone();
    const size_t piece = route.trickleBytes > 0 ? route.trickleBytes : route.body.size();
    for (size_t at = 0; at < route.body.size(); at += piece) {
      if (at > 0 && route.trickleDelayMs > 0 && !pause(route.trickleDelayMs)) return;
      if (!sendAll(fd, route.body.data() + at, std::min(piece, route.body.size() - at))) return gone();
    }
    ::shutdown(fd, SHUT_WR);
  }

  int listenFd_ = -1;
  int port_ = 0;
  bool ok_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::map<std::string, Route> routes_;
  std::map<std::string, int> hits_;
  std::map<std::string, int> dropped_;
  std::string lastRequest_;
  std::thread acceptor_;
  std::vector<std::thread> handlers_;
};

/// Runs the main-thread queue until `request` is done or `seconds` of wall time pass; true when done.
inline bool RunUntilDone(const engine::HttpRequest& request, double seconds = 10) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!request.isDone()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine::MainThread::RunPending();
    if (!request.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace testnet
