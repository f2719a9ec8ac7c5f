// The HTTP client: one worker thread drives every transfer through a curl multi handle.
//
// Sections: URL check · transfers (set-up, write callback, error texts) · the client
// (queue shared with the worker, worker loop, shutdown) · public API.
//
// Threading: HttpRequest fields are written only on the main thread, by the job that the
// worker posts when a transfer ends; the worker keeps its own copy of everything it needs.

#include "engine/http.h"

#include <atomic>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "core/context.h"
#include "engine/main_thread.h"
#include "net/curl_library.h"

namespace engine {
namespace {
// The running game's name for its requests; the worker gets a copy with each transfer.
struct NetState final : ModuleState {
  std::string userAgent = "game";
};
}  // namespace

struct HttpRequestAccess {
  static std::shared_ptr<HttpRequest> make(std::string url) {
    return std::shared_ptr<HttpRequest>(new HttpRequest(std::move(url)));
  }
  static void setId(HttpRequest& r, uint64_t id) { r.id_ = id; }
  static uint64_t id(const HttpRequest& r) { return r.id_; }
  static void setCallback(HttpRequest& r, std::function<void(HttpRequest&)> fn) { r.onDone_ = std::move(fn); }

  // Main thread: fills the request and runs its callback, unless it was aborted meanwhile.
  static void complete(HttpRequest& r, std::string error, long status, std::vector<uint8_t> bytes) {
    if (r.done_) return;
    r.error_ = std::move(error);
    r.status_ = status;
    r.bytes_ = std::move(bytes);
    r.done_ = true;
    // Moved out first so a callback that drops the last reference to `r` stays safe.
    auto fn = std::move(r.onDone_);
    r.onDone_ = nullptr;
    if (fn) fn(r);
  }

  static void abort(HttpRequest& r) {
    r.done_ = true;
    r.error_ = "aborted";
    r.status_ = 0;
    r.bytes_.clear();
    r.onDone_ = nullptr;
  }
};

namespace {

void deliver(std::shared_ptr<HttpRequest> request, std::string error, long status,
             std::vector<uint8_t> bytes) {
  if (!request) return;  // nobody holds it any more
  MainThread::Post(
      [request = std::move(request), error = std::move(error), status, bytes = std::move(bytes)]() mutable {
        HttpRequestAccess::complete(*request, std::move(error), status, std::move(bytes));
      });
}

// ---- URL check ------------------------------------------------------------------------------------------

// Empty when `url` is an absolute http(s) address; otherwise why not. The feed hands us addresses
// from the network, so nothing but http(s) may reach curl (no file://, no other protocols).
std::string checkUrl(const CurlLibrary& curl, const std::string& url) {
  if (url.empty()) return "empty URL";
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return "URL contains a space or control character: " + url;
  CURLU* u = curl.url();
  if (!u) return "out of memory parsing URL";
  std::string problem;
  if (curl.url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    problem = "malformed URL: " + url;
  } else {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl.url_get(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
      problem = "URL has no scheme: " + url;
    } else if (std::string(scheme) != "http" && std::string(scheme) != "https") {
      problem = "unsupported URL scheme \"" + std::string(scheme) + "\" (only http and https): " + url;
    } else if (curl.url_get(u, CURLUPART_HOST, &host, 0) != CURLUE_OK || !host || !*host) {
      problem = "URL has no host: " + url;
    }
    curl.free(scheme);
    curl.free(host);
  }
  curl.url_cleanup(u);
  return problem;
}

// ---- transfers ------------------------------------------------------------------------------------------

struct Transfer {
  // With a callback the transfer keeps its request alive; without one, a request that
  // nobody holds any more is cancelled by its destructor.
  std::shared_ptr<HttpRequest> strong;
  std::weak_ptr<HttpRequest> weak;
  uint64_t id = 0;
  std::string url;
  std::string method = "GET", sent;
  std::vector<std::string> headers;
  curl_slist* headerList = nullptr;
  HttpOptions opts;
  std::string userAgent;
  CURL* easy = nullptr;
  std::vector<uint8_t> body;
  bool overCap = false;
  char errbuf[CURL_ERROR_SIZE] = {};
};

// The request to complete; locked into the posted job, so the last reference never
// drops on this thread.
std::shared_ptr<HttpRequest> take(Transfer& t) { return t.strong ? std::move(t.strong) : t.weak.lock(); }

size_t onWrite(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->body.size() + n > t->opts.maxBytes) {
    t->overCap = true;
    return 0;  // anything but n makes curl stop the transfer
  }
  t->body.insert(t->body.end(), data, data + n);
  return n;
}

long toMillis(double seconds) { return static_cast<long>(std::ceil(seconds * 1000.0)); }

std::string fmtSeconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", s);
  return buf;
}

bool setUp(const CurlLibrary& curl, Transfer& t) {
  t.easy = curl.easy_init();
  if (!t.easy) return false;
  CURL* e = t.easy;
  curl.easy_setopt(e, CURLOPT_URL, t.url.c_str());
  curl.easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl.easy_setopt(e, CURLOPT_ERRORBUFFER, t.errbuf);
  curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl.easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, toMillis(t.opts.connectTimeoutSeconds));
  curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, toMillis(t.opts.totalTimeoutSeconds));
  curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.opts.maxBytes));
  curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, onWrite);
  curl.easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl.easy_setopt(e, CURLOPT_USERAGENT, t.userAgent.c_str());
  if (t.method != "GET") {
    // The body stays in the transfer for its whole life, so curl may read it without a copy.
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(e, CURLOPT_POSTFIELDS, t.sent.data());
    curl.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.sent.size()));
    if (t.method != "POST") curl.easy_setopt(e, CURLOPT_CUSTOMREQUEST, t.method.c_str());
  }
  for (const std::string& h : t.headers) {
    curl_slist* next = curl.slist_append(t.headerList, h.c_str());
    if (!next) return false;
    t.headerList = next;
  }
  if (t.headerList) curl.easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList);
  return true;
}

// The error text for a transfer that ended with `code` (empty for a 2xx reply).
std::string errorText(const CurlLibrary& curl, Transfer& t, CURLcode code, long status) {
  std::string detail = t.errbuf[0] ? std::string(t.errbuf) : std::string(curl.easy_strerror(code));
  if (t.overCap || code == CURLE_FILESIZE_EXCEEDED)
    return "response over the size cap of " + std::to_string(t.opts.maxBytes) + " bytes: " + t.url;
  switch (code) {
    case CURLE_OK:
      return (status >= 200 && status < 300) ? std::string() : "HTTP " + std::to_string(status);
    case CURLE_OPERATION_TIMEDOUT: {
      double connectTime = 0;
      curl.easy_getinfo(t.easy, CURLINFO_CONNECT_TIME, &connectTime);
      if (connectTime <= 0)
        return "connect timed out after " + fmtSeconds(t.opts.connectTimeoutSeconds) + " s: " + detail;
      return "timed out after " + fmtSeconds(t.opts.totalTimeoutSeconds) + " s: " + detail;
    }
    case CURLE_COULDNT_CONNECT: {
      long osErrno = 0;
      curl.easy_getinfo(t.easy, CURLINFO_OS_ERRNO, &osErrno);
      return std::string(osErrno == ECONNREFUSED ? "connection refused: " : "could not connect: ") + detail;
    }
    case CURLE_COULDNT_RESOLVE_HOST:
      return detail;  // curl's text already reads "Could not resolve host: <name>"
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "unsupported protocol: " + detail;
    case CURLE_TOO_MANY_REDIRECTS:
      return "too many redirects: " + detail;
    default:
      return std::string(curl.easy_strerror(code)) + ": " + detail;
  }
}

// ---- the client -----------------------------------------------------------------------------------------

std::atomic<bool> g_clientGone{false};

class Client {
 public:
  ~Client() {
    g_clientGone = true;
    shutdown();
  }

  void submit(std::unique_ptr<Transfer> t) {
    std::lock_guard lock(mutex_);
    if (!running_) start();
    incoming_.push_back(std::move(t));
    curl_->multi_wakeup(multi_);
  }

  void cancel(uint64_t id) {
    std::lock_guard lock(mutex_);
    if (!running_) return;
    cancels_.push_back(id);
    curl_->multi_wakeup(multi_);
  }

  uint64_t nextId() {
    std::lock_guard lock(mutex_);
    return ++lastId_;
  }

  void shutdown() {
    std::thread worker;
    {
      std::lock_guard lock(mutex_);
      if (!running_) return;
      stop_ = true;
      curl_->multi_wakeup(multi_);
      worker = std::move(worker_);
    }
    worker.join();
    std::lock_guard lock(mutex_);
    // Requests submitted while the worker was stopping never reached it.
    for (auto& t : incoming_) deliver(take(*t), "aborted: HTTP client shut down", 0, {});
    incoming_.clear();
    curl_->multi_cleanup(multi_);
    multi_ = nullptr;
    running_ = false;
    stop_ = false;
    cancels_.clear();
  }

 private:
  // Called with mutex_ held.
  void start() {
    curl_ = curlLibrary();  // Get opened it before any transfer was made
    multi_ = curl_->multi_init();
    assert(multi_ && "curl_multi_init failed");
    running_ = true;
    worker_ = std::thread([this] { run(); });
  }

  void run() {
    std::map<CURL*, std::unique_ptr<Transfer>> active;
    for (;;) {
      std::vector<std::unique_ptr<Transfer>> added;
      std::vector<uint64_t> cancelled;
      bool stop;
      {
        std::lock_guard lock(mutex_);
        added.swap(incoming_);
        cancelled.swap(cancels_);
        stop = stop_;
      }
      for (auto& t : added) {
        if (!setUp(*curl_, *t)) {
          if (t->easy) curl_->easy_cleanup(t->easy);
          curl_->slist_free_all(t->headerList);
          deliver(take(*t), "could not start the transfer (curl_easy_init failed)", 0, {});
          continue;
        }
        curl_->multi_add_handle(multi_, t->easy);
        CURL* easy = t->easy;
        active.emplace(easy, std::move(t));
      }
      for (uint64_t id : cancelled) {
        for (auto it = active.begin(); it != active.end(); ++it) {
          if (it->second->id != id) continue;
          release(*it->second);
          active.erase(it);
          break;
        }
      }
      if (stop) {
        for (auto& [easy, t] : active) {
          release(*t);
          deliver(take(*t), "aborted: HTTP client shut down", 0, {});
        }
        return;
      }

      int stillRunning = 0;
      curl_->multi_perform(multi_, &stillRunning);
      int left = 0;
      while (CURLMsg* msg = curl_->multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = active.find(msg->easy_handle);
        if (it == active.end()) continue;
        Transfer& t = *it->second;
        long status = 0;
        curl_->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        std::string error = errorText(*curl_, t, msg->data.result, status);
        // A partial body after a transport failure is not data anyone should use; an HTTP
        // error page is kept, as a server sent it whole.
        std::vector<uint8_t> body;
        if (msg->data.result == CURLE_OK && !t.overCap) body = std::move(t.body);
        auto request = take(t);
        release(t);
        active.erase(it);
        deliver(std::move(request), std::move(error), status, std::move(body));
      }
      curl_->multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  void release(Transfer& t) {
    curl_->multi_remove_handle(multi_, t.easy);
    curl_->easy_cleanup(t.easy);
    t.easy = nullptr;
    curl_->slist_free_all(t.headerList);
    t.headerList = nullptr;
  }

  std::mutex mutex_;
  bool running_ = false;
  bool stop_ = false;
  uint64_t lastId_ = 0;
  const CurlLibrary* curl_ = nullptr;
  CURLM* multi_ = nullptr;
  std::thread worker_;
  std::vector<std::unique_ptr<Transfer>> incoming_;
  std::vector<uint64_t> cancels_;
};

Client& client() {
  static Client c;
  return c;
}

}  // namespace

// ---- public API -----------------------------------------------------------------------------------------

HttpRequest::~HttpRequest() {
  if (!done_ && id_ != 0 && !g_clientGone) client().cancel(id_);
}

void HttpRequest::abort() {
  if (done_) return;
  HttpRequestAccess::abort(*this);
  if (!g_clientGone) client().cancel(id_);
}

std::shared_ptr<HttpRequest> Http::Get(std::string url, HttpOptions opts) {
  return Get(std::move(url), opts, nullptr);
}

std::shared_ptr<HttpRequest> Http::Get(std::string url, HttpOptions opts,
                                       std::function<void(HttpRequest&)> onDone) {
  HttpCall call;
  call.url = std::move(url);
  return Send(std::move(call), opts, std::move(onDone));
}

std::shared_ptr<HttpRequest> Http::Send(HttpCall call, HttpOptions opts,
                                        std::function<void(HttpRequest&)> onDone) {
  std::string url = std::move(call.url);
  assert(opts.connectTimeoutSeconds > 0 && opts.totalTimeoutSeconds > 0 && opts.maxBytes > 0);
  std::string unavailable;
  const CurlLibrary* curl = curlLibrary(&unavailable);
  auto request = HttpRequestAccess::make(url);
  const bool onDoneSet = static_cast<bool>(onDone);
  HttpRequestAccess::setCallback(*request, std::move(onDone));
  Client& c = client();
  HttpRequestAccess::setId(*request, c.nextId());
  if (!curl) {
    deliver(request, "no HTTP: " + unavailable, 0, {});
    return request;
  }
  std::string problem = checkUrl(*curl, url);
  if (problem.empty() && call.method != "GET" && call.method != "POST" && call.method != "PUT")
    problem = "unsupported method " + call.method;
  for (const std::string& h : call.headers)
    if (problem.empty() && h.find_first_of("\r\n") != std::string::npos)
      problem = "a header line holds CR or LF";
  if (!problem.empty()) {
    deliver(request, std::move(problem), 0, {});
    return request;
  }
  auto t = std::make_unique<Transfer>();
  if (onDoneSet)
    t->strong = request;
  else
    t->weak = request;
  t->id = HttpRequestAccess::id(*request);
  t->url = std::move(url);
  t->method = std::move(call.method);
  t->sent = std::move(call.body);
  t->headers = std::move(call.headers);
  t->opts = opts;
  t->userAgent = currentContext() ? context().module<NetState>().userAgent : "game";
  c.submit(std::move(t));
  return request;
}

void Http::Shutdown() { client().shutdown(); }

void Http::SetUserAgent(std::string agent) {
  if (currentContext()) context().module<NetState>().userAgent = std::move(agent);
}

}  // namespace engine
