#pragma once
// Asynchronous HTTP GET. Transfers run on a background thread; each completion is
// handed to the main thread through MainThread::Post, so a request reads as done only
// once the main thread has run its queue (routines that poll it stay deterministic).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Limits of one transfer.
struct HttpOptions {
  double connectTimeoutSeconds = 5;  ///< longest wait for the connection, seconds (> 0)
  double totalTimeoutSeconds = 15;   ///< longest whole transfer, seconds (> 0)
  size_t maxBytes = 1 << 20;  ///< largest accepted response body, bytes (> 0); more aborts the transfer
};

/// One GET transfer; every member is for the main thread only.
class HttpRequest {
 public:
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;
  /// Dropping the last reference to a request without a callback cancels its transfer.
  ~HttpRequest();

  /// True once the transfer has ended (successfully or not) and the main thread has seen it.
  bool isDone() const { return done_; }
  /// True when done without error.
  bool ok() const { return done_ && error_.empty(); }
  /// Empty on success; otherwise what went wrong ("HTTP 404", "connection refused: …", "timed out …").
  const std::string& error() const { return error_; }
  /// The HTTP status code of the response; 0 when none was received.
  long status() const { return status_; }
  /// The response body; kept for a non-2xx reply, empty after a transport failure.
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  /// The response body as text (bytes as received, no decoding).
  std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
  /// The address that was asked for.
  const std::string& url() const { return url_; }
  /// Stops the transfer: the request is done at once with error "aborted", and its callback never runs.
  void abort();

 private:
  friend struct HttpRequestAccess;
  explicit HttpRequest(std::string url) : url_(std::move(url)) {}

  std::string url_;
  std::string error_;
  long status_ = 0;
  std::vector<uint8_t> bytes_;
  bool done_ = false;
  uint64_t id_ = 0;
  std::function<void(HttpRequest&)> onDone_;
};

/// A request other than a plain GET: its method, body and extra headers.
struct HttpCall {
  std::string method = "GET";        ///< "GET", "POST" or "PUT"
  std::string url;                   ///< an http:// or https:// address
  std::string body;                  ///< sent as is with POST and PUT, bytes
  std::vector<std::string> headers;  ///< "Name: value" lines, each without CR or LF
};

/// The HTTP client (libcurl underneath, started on first use).
namespace Http {
/// Starts a call; a method other than GET, POST and PUT, or a header with CR or LF, fails (delivered
/// the same way). Redirects are followed only for GET. `onDone` may be empty.
std::shared_ptr<HttpRequest> Send(HttpCall call, HttpOptions opts, std::function<void(HttpRequest&)> onDone);
/// Starts a GET of an http:// or https:// address; any other address fails (delivered the same way).
std::shared_ptr<HttpRequest> Get(std::string url, HttpOptions opts = {});
/// As Get, and calls `onDone` on the main thread once the request is done (not after abort()).
std::shared_ptr<HttpRequest> Get(std::string url, HttpOptions opts, std::function<void(HttpRequest&)> onDone);
/// Aborts every transfer in flight (each completes with an error at the next RunPending) and stops the
/// background thread; a later Get starts it again. Also runs at exit.
void Shutdown();
/// What the running engine's requests call themselves ("name/version"; the engine sets its product's).
void SetUserAgent(std::string agent);
}  // namespace Http

}  // namespace engine
