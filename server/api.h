#pragma once
// The HTTP/JSON API, apart from any socket: a request in, a response out. The HTTP front
// (http_front.cpp) and the fuzz target both call handle().

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "server/rate_limit.h"
#include "server/store.h"
#include "server/verifier.h"

namespace server {

struct ApiRequest {
  std::string method;  ///< "GET", "POST", "PUT", …
  std::string path;    ///< without the query: "/v1/levels/TraxLevel-2/board"
  std::multimap<std::string, std::string> query;
  std::multimap<std::string, std::string> headers;  ///< names lower-case
  std::string body;
  std::string remote;  ///< the client's address
};

struct ApiResponse {
  int status = 200;
  std::string contentType = "application/json";
  std::string body;
};

/// Caps and rates of the API.
struct ApiLimits {
  size_t maxReplayBytes = 4u << 20;                    ///< largest upload, bytes
  double maxRideSeconds = 900;                         ///< longest ride accepted for verification, seconds
  double addressPerMinute = 600, addressBurst = 120;   ///< every request, per address
  double uploadsPerMinute = 30, uploadBurst = 10;      ///< uploads, per player
  double newPlayersPerMinute = 6, newPlayerBurst = 5;  ///< player creations, per address
  double renamesPerMinute = 6, renameBurst = 3;        ///< renames, per player
};

class Api {
 public:
  Api(Store& store, const VerifierSet& verifiers, ApiLimits limits);
  /// Answers one request; never throws (a fault inside is a 500 with a JSON error).
  ApiResponse handle(const ApiRequest& req);

 private:
  ApiResponse route(const ApiRequest& req);
  Store& store_;
  const VerifierSet& verifiers_;
  ApiLimits limits_;
  RateLimiter perAddress_, uploads_, newPlayers_, renames_;
};

/// A player's name is 2 to 24 characters of ASCII letters, digits, space, '_', '-' and '.', with a letter
/// or digit at both ends; the error says what is wrong, empty when the name is good.
std::string nameProblem(const std::string& name);

}  // namespace server
