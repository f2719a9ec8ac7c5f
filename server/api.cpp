/*
 * Turns one parsed HTTP request into one response. handle() charges the sender's address and
 * catches exceptions, then route() splits the path, picks the resource and runs its checks in
 * order, cheap ones ahead of costly ones where it matters. Helpers that can fail return a variant
 * of a value or a ready error response, so a failed check ends the request with that response. An
 * upload is only checked and queued here; its outcome is read later through its job.
 */
#include "server/api.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>
#include <vector>

#include "game/bests/replay_file.h"
#include "server/secret.h"

namespace server {

using nlohmann::json;

namespace {

// Answers may quote the request (a path, a method), whose bytes need not be UTF-8: those are replaced.
ApiResponse reply(int status, const json& j) {
  return ApiResponse{status, "application/json",
                     j.dump(-1, ' ', false, json::error_handler_t::replace) + "\n"};
}
ApiResponse fail(int status, const std::string& why) { return reply(status, json{{"error", why}}); }

// Empty segments are dropped, so doubled and trailing slashes do not matter: "/v1//jobs/7/" gives
// {"v1", "jobs", "7"}, and "/" gives an empty list, which route() must test before it reads p[0].
std::vector<std::string> split(const std::string& path) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < path.size()) {
    size_t next = path.find('/', at);
    if (next == std::string::npos) next = path.size();
    if (next > at) out.push_back(path.substr(at, next - at));
    at = next + 1;
  }
  return out;
}

// The whole string must be one positive decimal number. "12x" fails because parsing stops short of
// the end, a value beyond 64 bits fails through ec, and "0" and "-3" fail the last test.
std::optional<std::int64_t> parseId(const std::string& s) {
  std::int64_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v <= 0) return std::nullopt;
  return v;
}

// Level, bike and hash names: what the game's own assets use, nothing that needs escaping.
bool plainName(const std::string& s, size_t max = 64) {
  if (s.empty() || s.size() > max) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}
// Upper-case digits are refused, not folded, so one hash has a single spelling wherever it is
// compared as a string.
bool hexHash(const std::string& s) {
  if (s.size() != 16) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'a' || c > 'f')) return false;
  return true;
}

// A missing key and an empty value look alike to the callers: "?bike=" means the same as no bike
// at all.
std::string param(const ApiRequest& r, const std::string& key) {
  auto it = r.query.find(key);
  return it == r.query.end() ? std::string() : it->second;
}
std::string header(const ApiRequest& r, const std::string& key) {
  auto it = r.headers.find(key);
  return it == r.headers.end() ? std::string() : it->second;
}

json rowJson(const BoardRow& r) {
  return json{{"position", r.position}, {"ride", r.ride}, {"player", r.player},
              {"name", r.name},         {"bike", r.bike}, {"hundredths", r.hundredths}};
}
// The claimed time is what the upload said; "hundredths", the verified time, appears only once the
// job is accepted. An accepted job's id is also its ride id, the one that /v1/rides/ID/replay
// takes.
json jobJson(const Job& j) {
  json o{{"job", j.id},
         {"state", j.state},
         {"level", j.level},
         {"bike", j.bike},
         {"levelHash", j.levelHash},
         {"build", j.build},
         {"claimedHundredths", j.claimedHundredths}};
  if (j.state == "accepted") {
    o["hundredths"] = j.verifiedHundredths;
    o["ride"] = j.id;
  }
  if (j.state == "refused") o["reason"] = j.reason;
  return o;
}

// The JSON body's "name", or an error.
std::variant<std::string, ApiResponse> bodyName(const ApiRequest& req) {
  // The false makes a malformed body come back as a discarded value instead of an exception, so
  // the client gets a 400 and not the 500 that handle() makes of exceptions.
  json j = json::parse(req.body, nullptr, false);
  if (j.is_discarded() || !j.is_object())
    return fail(400, "the body must be a JSON object like {\"name\": \"Ann\"}");
  auto it = j.find("name");
  if (it == j.end() || !it->is_string()) return fail(400, "the field \"name\" must be a string");
  std::string name = it->get<std::string>();
  if (std::string why = nameProblem(name); !why.empty()) return fail(400, why);
  return name;
}

}  // namespace

// The order of the checks matters: the length test comes first, so front() and back() are never
// called on an empty string. Length counts bytes, which equals characters for a good name since
// only ASCII passes. "_ann" gets through the first two checks and fails the last.
std::string nameProblem(const std::string& name) {
  if (name.size() < 2 || name.size() > 24) return "a name is 2 to 24 characters long";
  for (unsigned char c : name)
    if (!std::isalnum(c) && c != ' ' && c != '_' && c != '-' && c != '.')
      return "a name holds only ASCII letters, digits, spaces and _ - .";
  if (!std::isalnum(static_cast<unsigned char>(name.front())) ||
      !std::isalnum(static_cast<unsigned char>(name.back())))
    return "a name starts and ends with a letter or digit";
  return {};
}

// The store and the verifiers are held by reference and must outlive the Api. The limits are
// copied and the limiters built from them here, so later changes to the caller's ApiLimits have no
// effect.
Api::Api(Store& store, const VerifierSet& verifiers, ApiLimits limits)
    : store_(store),
      verifiers_(verifiers),
      limits_(limits),
      perAddress_(limits.addressPerMinute, limits.addressBurst),
      uploads_(limits.uploadsPerMinute, limits.uploadBurst),
      newPlayers_(limits.newPlayersPerMinute, limits.newPlayerBurst),
      renames_(limits.renamesPerMinute, limits.renameBurst) {}

ApiResponse Api::handle(const ApiRequest& req) {
  try {
    // Charged before routing, so requests that end in a 404 or a failed login use up the address's
    // allowance too.
    if (!perAddress_.allow(req.remote))
      return fail(429, "too many requests from this address; wait a little");
    return route(req);
  } catch (const std::exception& e) {
    return fail(500, std::string("the server failed: ") + e.what());
  }
}

ApiResponse Api::route(const ApiRequest& req) {
  const std::vector<std::string> p = split(req.path);
  if (p.empty() || p[0] != "v1") return fail(404, "no such resource: the API lives under /v1/");
  const std::string& m = req.method;
  auto wrongMethod = [&](const char* allowed) {
    return fail(405, "method " + m + " is not allowed here (use " + allowed + ")");
  };
  // The player making the request, from "Authorization: Bearer ID:SECRET".
  auto who = [&]() -> std::variant<Player, ApiResponse> {
    const std::string auth = header(req, "authorization");
    const std::string kBearer = "Bearer ";
    if (auth.rfind(kBearer, 0) != 0) return fail(401, "this needs \"Authorization: Bearer ID:SECRET\"");
    const std::string cred = auth.substr(kBearer.size());
    size_t colon = cred.find(':');
    // Without a colon the id is empty and the next line returns, so colon + 1 below is computed
    // only from a real position. "Bearer 7:abc" gives id 7 and secret "abc"; further colons stay
    // in the secret.
    auto id = colon == std::string::npos ? std::nullopt : parseId(cred.substr(0, colon));
    if (!id) return fail(401, "the authorization is not ID:SECRET");
    auto pl = store_.authenticate(*id, cred.substr(colon + 1));
    if (!pl) return fail(401, "unknown player or wrong secret");
    return *pl;
  };

  if (p.size() == 1) {
    if (m != "GET") return wrongMethod("GET");
    return reply(200,
                 json{{"api", 1}, {"builds", verifiers_.builds()}, {"defaultBuild", verifiers_.primary()}});
  }

  if (p[1] == "players") {
    if (p.size() == 2) {
      if (m != "POST") return wrongMethod("POST");
      // The token is taken before the body is read, so a bad or taken name counts against the
      // address as well.
      if (!newPlayers_.allow(req.remote))
        return fail(429, "too many new players from this address; wait a little");
      auto name = bodyName(req);
      if (auto* r = std::get_if<ApiResponse>(&name)) return *r;
      auto made = store_.createPlayer(std::get<std::string>(name));
      if (!made) return fail(409, "the name is taken");
      // The secret leaves in clear in this answer; the other player answers carry just the id and
      // the name. The client has to keep it to upload or rename.
      return reply(201, json{{"id", made->first.id}, {"name", made->first.name}, {"secret", made->second}});
    }
    auto id = parseId(p[2]);
    if (!id) return fail(400, "a player id is a positive whole number");
    if (p.size() == 3) {
      if (m != "GET") return wrongMethod("GET");
      auto pl = store_.player(*id);
      if (!pl) return fail(404, "no such player");
      return reply(200, json{{"id", pl->id}, {"name", pl->name}});
    }
    if (p.size() == 4 && p[3] == "name") {
      if (m != "PUT") return wrongMethod("PUT");
      auto w = who();
      if (auto* r = std::get_if<ApiResponse>(&w)) return *r;
      // A valid login is not enough: the player logged in must be the one in the path. This comes
      // before the rename limiter, so a refused attempt on another player costs no token.
      if (std::get<Player>(w).id != *id) return fail(403, "a player renames only itself");
      if (!renames_.allow(std::to_string(*id))) return fail(429, "too many renames; wait a little");
      auto name = bodyName(req);
      if (auto* r = std::get_if<ApiResponse>(&name)) return *r;
      if (!store_.rename(*id, std::get<std::string>(name))) return fail(409, "the name is taken");
      return reply(200, json{{"id", *id}, {"name", std::get<std::string>(name)}});
    }
    return fail(404, "no such resource under /v1/players/");
  }

  if (p[1] == "rides") {
    if (p.size() == 2) {
      if (m != "POST") return wrongMethod("POST");
      auto w = who();
      if (auto* r = std::get_if<ApiResponse>(&w)) return *r;
      const Player me = std::get<Player>(w);
      // Size is checked before the upload token is taken, so an oversized body costs none. Parsing
      // comes after the token, which keeps the parsing work within the player's upload rate.
      if (req.body.size() > limits_.maxReplayBytes)
        return fail(413, "a replay is at most " + std::to_string(limits_.maxReplayBytes) + " bytes");
      if (!uploads_.allow(std::to_string(me.id))) return fail(429, "too many uploads; wait a little");
      auto rf = ReplayFile::parse(req.body, "upload");
      if (!rf) return fail(400, "not a replay: " + rf.error());
      // Both names come from the uploaded file, so they are held to the plain alphabet before they
      // go into a job.
      if (!plainName(rf->level) || !plainName(rf->bike))
        return fail(400, "the replay names an unknown level or bike");
      // Written as a negated > so that NaN is refused too: every comparison with NaN is false, and
      // "finishSeconds <= 0" would let it pass.
      if (!(rf->finishSeconds > 0) || rf->finishSeconds > limits_.maxRideSeconds)
        return fail(422, "a ride is verified only when it lasts up to " +
                             std::to_string(static_cast<int>(limits_.maxRideSeconds)) + " s");
      const std::string build = hashHex(rf->buildHash);
      // A replay is accepted only for a build that has a verifier here; otherwise its job could
      // not be ridden again. The answer lists the builds that would do.
      if (!verifiers_.has(build)) {
        std::string list;
        for (auto& b : verifiers_.builds()) list += (list.empty() ? "" : ", ") + b;
        return fail(422, "the replay was recorded by build " + build +
                             ", which this server cannot verify (it verifies " +
                             (list.empty() ? "none" : list) + ")");
      }
      Job j;
      j.player = me.id;
      j.level = rf->level;
      j.bike = rf->bike;
      j.levelHash = hashHex(rf->levelHash);
      j.build = build;
      // Rounded to the nearest hundredth, not cut: 61.237 s becomes 6124. The range check above
      // bounds the value before it is narrowed to int.
      j.claimedHundredths = static_cast<int>(std::llround(rf->finishSeconds * 100));
      // The store may hand back a job that already exists, with fresh false. If it is this
      // player's, sending the same upload again simply returns that job with 200; if it is another
      // player's, the answer is 409. A new job gets 202, as its verification is still to come.
      auto [job, fresh] = store_.enqueue(j, sha256Hex(req.body), req.body);
      if (job.player != me.id) return fail(409, "another player uploaded this ride first");
      return reply(fresh ? 202 : 200, jobJson(job));
    }
    auto id = parseId(p[2]);
    if (!id) return fail(400, "a ride id is a positive whole number");
    if (p.size() == 4 && p[3] == "replay") {
      if (m != "GET") return wrongMethod("GET");
      auto text = store_.rideReplay(*id);
      if (!text) return fail(404, "no accepted ride with that id");
      // The replay goes out as stored, bypassing reply(), which would wrap it in JSON.
      return ApiResponse{200, "text/plain; charset=utf-8", *text};
    }
    return fail(404, "no such resource under /v1/rides/");
  }

  if (p[1] == "jobs" && p.size() == 3) {
    if (m != "GET") return wrongMethod("GET");
    auto id = parseId(p[2]);
    if (!id) return fail(400, "a job id is a positive whole number");
    auto j = store_.job(*id);
    if (!j) return fail(404, "no such job");
    return reply(200, jobJson(*j));
  }

  if (p[1] == "levels" && p.size() == 4 && p[3] == "board") {
    if (m != "GET") return wrongMethod("GET");
    const std::string& level = p[2];
    if (!plainName(level)) return fail(400, "a level name holds only letters, digits, - and _");
    const std::string bike = param(req, "bike");
    if (!bike.empty() && !plainName(bike))
      return fail(400, "the bike name holds only letters, digits, - and _");
    std::string build = param(req, "build");
    if (build.empty()) build = verifiers_.primary();
    if (!hexHash(build)) return fail(400, "build is 16 lower-case hex digits");
    std::string levelHash = param(req, "levelHash");
    // The lookup depends on the build, so the build has to be settled first. The result may be
    // empty, and the next line lets that through to board() and into the answer.
    if (levelHash.empty()) levelHash = store_.newestLevelHash(level, build);
    if (!levelHash.empty() && !hexHash(levelHash)) return fail(400, "levelHash is 16 lower-case hex digits");
    // Stays empty when no player is asked for; a player value that is present but malformed is an
    // error, not ignored.
    std::optional<std::int64_t> me;
    if (auto pl = param(req, "player"); !pl.empty()) {
      me = parseId(pl);
      if (!me) return fail(400, "player is a positive whole number");
    }
    int limit = 100;
    if (auto l = param(req, "limit"); !l.empty()) {
      // parseId already refuses 0, negatives and trailing text, so only the upper bound is left to
      // test: 25 is taken, 0 and 101 give a 400. The cast to int then loses nothing.
      auto v = parseId(l);
      if (!v || *v > 100) return fail(400, "limit is a whole number from 1 to 100");
      limit = static_cast<int>(*v);
    }
    Board b = store_.board(level, bike, levelHash, build, me, limit, 5);
    json top = json::array(), around = json::array();
    for (auto& r : b.top) top.push_back(rowJson(r));
    for (auto& r : b.around) around.push_back(rowJson(r));
    json o{{"level", level},       {"bike", bike.empty() ? json(nullptr) : json(bike)},
           {"build", build},       {"levelHash", levelHash},
           {"entries", b.entries}, {"top", top},
           {"around", around}};
    // Null, not a missing field, when the board has no position to give, so clients can rely on
    // the key being there.
    o["myPosition"] = b.myPosition ? json(*b.myPosition) : json(nullptr);
    return reply(200, o);
  }
  return fail(404, "no such resource: " + req.path);
}

}  // namespace server
