/*
 * Talks to the rankings server over HTTP and keeps what must outlive a run on disk: one account
 * file per server and a queue folder of replays. A request is built as a path and handed to call,
 * which adds the server and holds on to the request; the outcome goes to the `done` that came with
 * it. Account and queue are read from disk on each use, so nothing about them is cached in the
 * object. flush needs a stored account, which signIn writes; queueUpload does not.
 */
#include "game/online/ranks_client.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/game_object.h"
#include "engine/reflection.h"
#include "game/bests/replay_file.h"
#include "game/bests/ride_files.h"
#include "game/services/gs_config.h"

namespace online {

namespace fs = std::filesystem;
using engine::Error;
using engine::HttpRequest;
using engine::Result;
using nlohmann::json;

namespace {

// Writes the whole file under a fresh temporary name (mode 0600, never through a planted link),
// flushes it, then renames it over `path`: a kill leaves the old file or the new one.
Result<void> writeDurably(const std::string& path, const std::string& bytes) {
  const std::string tmp = rideFiles::temporaryFor(path);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Error{tmp + ": cannot create: " + std::strerror(errno)};
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal can interrupt a write before any byte went out, and a write may take only part of
    // the bytes, so the loop carries on from `done`.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // Flushed before the rename, or a power cut could leave the final name on a file whose bytes
  // never reached the disk.
  const bool ok = done == bytes.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return Error{path + ": cannot write (disk full?)"};
  }
  rideFiles::syncFolder(fs::path(path).parent_path().string());
  return {};
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string hex16(std::uint64_t h) {
  char b[20];
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(h));
  return b;
}

// Path parts the server's names allow; anything else is escaped, so no text reaches the address as is.
std::string urlPart(const std::string& s) {
  std::string out;
  // Unsigned, so a byte above 127 still prints as two hex digits. "a b/c" becomes "a%20b%2Fc".
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else {
      char b[4];
      std::snprintf(b, sizeof b, "%%%02X", c);
      out += b;
    }
  }
  return out;
}

Result<json> jsonOf(const HttpRequest& r) {
  if (!r.ok()) return Error{answerError(r)};
  json j = json::parse(r.text(), nullptr, false);
  if (j.is_discarded()) return Error{"the server's answer is not JSON"};
  return j;
}

}  // namespace

std::string answerError(const HttpRequest& r) {
  if (r.ok()) return {};
  // The server's own words are preferred: a 404 with {"error": "no such level"} reads "HTTP 404:
  // no such level". A body without such a string falls back to the request's own error.
  if (r.status() >= 400) {
    json j = json::parse(r.text(), nullptr, false);
    if (j.is_object() && j.contains("error") && j["error"].is_string())
      return "HTTP " + std::to_string(r.status()) + ": " + j["error"].get<std::string>();
  }
  return r.error();
}

// Trailing slashes go because the request paths start with one, and because account files are
// named from this text: with or without a slash it is the same account.
RanksClient::RanksClient(std::string folder, std::string server, engine::HttpOptions opts)
    : folder_(std::move(folder)), server_(std::move(server)), opts_(opts) {
  while (!server_.empty() && server_.back() == '/') server_.pop_back();
}

RanksClient::~RanksClient() {
  // Callbacks of signIn, rename and flushNext hold `this`, so requests still running are aborted
  // before the object goes.
  for (auto& r : inFlight_) r->abort();
}

void RanksClient::call(engine::HttpCall c, std::function<void(HttpRequest&)> done) {
  std::erase_if(inFlight_, [](auto& r) { return r->isDone(); });
  c.url = server_ + c.url;
  inFlight_.push_back(engine::Http::Send(std::move(c), opts_, std::move(done)));
}

// One account per server: another address is another community.
static std::string accountPath(const std::string& folder, const std::string& server) {
  // The hash gives a name free of the address's slashes and colons. Changing the hash would leave
  // stored accounts unfound.
  return folder + "/account-" + hex16(contentHash(server)) + ".json";
}

std::optional<Account> RanksClient::account() const {
  const std::string path = accountPath(folder_, server_);
  if (!fs::is_regular_file(path) || fs::file_size(path) > 4096) return std::nullopt;
  json j = json::parse(readFile(path), nullptr, false);
  // value() throws on anything but an object, so that is tested first; a missing key yields null
  // and fails its type test. A damaged file thus counts as not signed in.
  if (!j.is_object() || !j.value("id", json()).is_number_integer() || !j.value("name", json()).is_string() ||
      !j.value("secret", json()).is_string())
    return std::nullopt;
  return Account{j["id"].get<std::int64_t>(), j["name"].get<std::string>(), j["secret"].get<std::string>()};
}

std::string RanksClient::authHeader() const {
  auto a = account();
  return a ? "Authorization: Bearer " + std::to_string(a->id) + ":" + a->secret : std::string();
}

void RanksClient::signIn(const std::string& name, const std::function<void(Result<Account>)>& done) {
  // A stored account answers at once, before signIn returns, and `name` is then ignored.
  if (auto a = account()) {
    done(*a);
    return;
  }
  engine::HttpCall c{"POST", "/v1/players", json{{"name", name}}.dump(), {"Content-Type: application/json"}};
  call(std::move(c), [this, done](HttpRequest& r) {
    auto got = jsonOf(r);
    if (!got) return done(Error{"sign-in failed: " + got.error()});
    const json& j = got.value();
    if (!j.is_object() || !j.value("id", json()).is_number_integer() ||
        !j.value("secret", json()).is_string() || !j.value("name", json()).is_string())
      return done(Error{"sign-in failed: the server's answer has no id and secret"});
    Account a{j["id"].get<std::int64_t>(), j["name"].get<std::string>(), j["secret"].get<std::string>()};
    std::error_code ec;
    // A failure here is not checked, as the write below then fails and is reported.
    fs::create_directories(folder_, ec);
    json stored{{"server", server_}, {"id", a.id}, {"name", a.name}, {"secret", a.secret}};
    if (auto w = writeDurably(accountPath(folder_, server_), stored.dump()); !w)
      return done(Error{"sign-in failed: " + w.error()});
    done(a);
  });
}

void RanksClient::rename(const std::string& name, const std::function<void(Result<void>)>& done) {
  auto a = account();
  if (!a) return done(Error{"not signed in"});
  engine::HttpCall c{"PUT",
                     "/v1/players/" + std::to_string(a->id) + "/name",
                     json{{"name", name}}.dump(),
                     {"Content-Type: application/json", authHeader()}};
  call(std::move(c), [this, a = *a, name, done](HttpRequest& r) mutable {
    if (!r.ok()) return done(Error{answerError(r)});
    // The file follows only after the server agreed, so a refused name leaves the old one stored.
    a.name = name;
    json stored{{"server", server_}, {"id", a.id}, {"name", a.name}, {"secret", a.secret}};
    if (auto w = writeDurably(accountPath(folder_, server_), stored.dump()); !w)
      return done(Error{w.error()});
    done(Result<void>{});
  });
}

std::vector<std::string> RanksClient::queueFiles() const {
  std::vector<std::string> out;
  std::error_code ec;
  // A queue folder that does not exist sets `ec` and gives an empty range, so the result is an
  // empty list.
  for (auto& e : fs::directory_iterator(folder_ + "/queue", ec)) {
    const std::string n = e.path().filename().string();
    if (n.size() > 7 && n.compare(n.size() - 7, 7, ".replay") == 0 && e.is_regular_file())
      out.push_back(e.path().string());
  }
  std::sort(out.begin(), out.end());  // names start with the time they were queued
  return out;
}

int RanksClient::queued() const { return static_cast<int>(queueFiles().size()); }

Result<void> RanksClient::queueUpload(const std::string& replay) {
  std::error_code ec;
  fs::create_directories(folder_ + "/queue", ec);
  // A game killed while writing leaves its temporary file: nobody's, so it goes.
  for (auto& e : fs::directory_iterator(folder_ + "/queue", ec))
    if (rideFiles::isStaleTemporary(e.path().filename().string())) fs::remove(e.path(), ec);
  auto files = queueFiles();
  // Makes room for one more by dropping the oldest: were the limit 3 with 3 files waiting, only
  // the first goes. The sum avoids an unsigned subtraction that would wrap on a short queue.
  for (size_t i = 0; i + maxQueued <= files.size(); ++i) fs::remove(files[i], ec);
  // Names sort in the order the rides were queued: microseconds since 1970, strictly rising in a run.
  static long long last = 0;
  long long us = std::chrono::duration_cast<std::chrono::microseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
  // A clock set back, or two rides in one microsecond, would break the order; one past the last
  // stamp keeps it.
  us = std::max(us, last + 1);
  last = us;
  char stamp[24];
  // Zero padding to 17 digits makes text order equal number order; present-day stamps have 16
  // digits.
  std::snprintf(stamp, sizeof stamp, "%017lld", us);
  const std::string path = folder_ + "/queue/" + stamp + "-" + rideFiles::freshId() + ".replay";
  return writeDurably(path, replay);
}

void RanksClient::flush(const std::function<void(FlushResult)>& done) {
  // One result is shared by the whole chain of callbacks, which add to it file by file.
  flushNext(std::make_shared<FlushResult>(), done);
}

void RanksClient::flushNext(const std::shared_ptr<FlushResult>& r,
                            const std::function<void(FlushResult)>& done) {
  // Files the server refused are gone; those it did not answer stay, so the next file after one is
  // tried only when the server answered the one before it.
  auto files = queueFiles();
  if (files.empty() || authHeader().empty()) {
    r->left = static_cast<int>(files.size());
    if (authHeader().empty() && !files.empty()) r->lastError = "not signed in";
    return done(*r);
  }
  const std::string file = files.front();
  engine::HttpCall c{"POST", "/v1/rides", readFile(file), {"Content-Type: text/plain", authHeader()}};
  call(std::move(c), [this, r, done, file](HttpRequest& q) {
    std::error_code ec;
    if (q.ok()) {
      ++r->sent;
      json j = json::parse(q.text(), nullptr, false);
      if (j.is_object() && j.value("job", json()).is_number_integer())
        r->jobs.push_back(j["job"].get<std::int64_t>());
      fs::remove(file, ec);
    } else if (q.status() >= 400 && q.status() < 500 && q.status() != 429 && q.status() != 401) {
      // A 401 concerns the account and a 429 the request rate, not the ride, so those keep the
      // file. Answers of 200, 422 and 503 to three files end with one sent, one refused and one
      // left.
      ++r->refused;
      r->lastError = answerError(q);
      fs::remove(file, ec);  // it would be refused again
    } else {
      r->lastError = answerError(q);
      r->left = queued();
      return done(*r);
    }
    // The folder is listed again, so the file must be removed before this call or it would be sent
    // twice.
    flushNext(r, done);
  });
}

void RanksClient::job(std::int64_t id, const std::function<void(Result<json>)>& done) {
  call(engine::HttpCall{"GET", "/v1/jobs/" + std::to_string(id), "", {}},
       [done](HttpRequest& r) { done(jsonOf(r)); });
}

void RanksClient::board(const std::string& level, const std::string& bike,
                        const std::function<void(Result<json>)>& done) {
  // Level "Level 1", bike "b2" and account 7 give /v1/levels/Level%201/board?bike=b2&player=7.
  std::string url = "/v1/levels/" + urlPart(level) + "/board";
  std::string q;
  if (!bike.empty()) q += "bike=" + urlPart(bike);
  if (auto a = account()) q += (q.empty() ? "" : "&") + std::string("player=") + std::to_string(a->id);
  if (!q.empty()) url += "?" + q;
  call(engine::HttpCall{"GET", url, "", {}}, [done](HttpRequest& r) { done(jsonOf(r)); });
}

void RanksClient::rideReplay(std::int64_t ride, const std::function<void(Result<std::string>)>& done) {
  call(engine::HttpCall{"GET", "/v1/rides/" + std::to_string(ride) + "/replay", "", {}},
       [done](HttpRequest& r) {
         if (!r.ok()) return done(Error{answerError(r)});
         done(r.text());
       });
}

void announceSignIn() {
  // Set before the messages, so a receiver that reads the flag already finds it true.
  GSConfig::isSignG = true;  // also when no GSConfig is awake (a scene loaded on its own)
  // The facade, then the screen in view that shows a sign-in button (the menu or a results screen).
  for (const char* name : {"GameConfigs", "Menu", "ResultsScreen"})
    if (engine::GameObject* g = engine::GameObject::Find(name))
      g->SendMessage("authenticationSucceededEvent", engine::Value(""));
}

}  // namespace online
