// The rankings server's request handling: "METHOD PATH?QUERY\nName: value\n…\n\nBODY" goes to the API
// as one request; an input starting with 'U' is an upload (the rest as the replay) by a signed-in player.
#include <cstddef>
#include <cstdint>
#include <string>

#include "server/api.h"

namespace {

struct World {
  server::Store store{":memory:"};
  server::VerifierSet verifiers;
  server::ApiLimits limits = [] {
    server::ApiLimits l;
    l.addressPerMinute = l.uploadsPerMinute = l.newPlayersPerMinute = l.renamesPerMinute = 0;
    return l;
  }();
  server::Api api{store, verifiers, limits};
  std::string bearer;
  World() {
    verifiers.add("/proc/self/exe");
    auto p = store.createPlayer("Fuzzer").value();
    bearer = "Bearer " + std::to_string(p.first.id) + ":" + p.second;
  }
};

server::ApiRequest parse(const std::string& in, const std::string& bearer) {
  server::ApiRequest r;
  r.remote = "127.0.0.1";
  if (!in.empty() && in[0] == 'U') {
    r.method = "POST";
    r.path = "/v1/rides";
    r.headers.emplace("authorization", bearer);
    r.body = in.substr(1);
    return r;
  }
  size_t eol = in.find('\n');
  const std::string first = in.substr(0, eol);
  size_t sp = first.find(' ');
  r.method = first.substr(0, sp);
  std::string target = sp == std::string::npos ? "" : first.substr(sp + 1);
  if (size_t q = target.find('?'); q != std::string::npos) {
    std::string query = target.substr(q + 1);
    target.resize(q);
    size_t at = 0;
    while (at <= query.size()) {
      size_t amp = query.find('&', at);
      if (amp == std::string::npos) amp = query.size();
      std::string kv = query.substr(at, amp - at);
      size_t eq = kv.find('=');
      r.query.emplace(kv.substr(0, eq), eq == std::string::npos ? "" : kv.substr(eq + 1));
      at = amp + 1;
    }
  }
  r.path = target;
  size_t at = eol == std::string::npos ? in.size() : eol + 1;
  while (at < in.size()) {
    size_t end = in.find('\n', at);
    if (end == std::string::npos) end = in.size();
    std::string line = in.substr(at, end - at);
    at = end + 1;
    if (line.empty()) break;
    size_t colon = line.find(':');
    r.headers.emplace(line.substr(0, colon), colon == std::string::npos ? "" : line.substr(colon + 1));
  }
  if (at < in.size()) r.body = in.substr(at);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World w;
  const std::string in(reinterpret_cast<const char*>(data), size);
  server::ApiResponse res = w.api.handle(parse(in, w.bearer));
  // Every answer is a status the API means to give, and a bad request is never a fault of the server.
  if (res.status < 200 || res.status >= 600 || res.status == 500) __builtin_trap();
  return 0;
}
