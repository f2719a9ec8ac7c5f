/*
 * Builds the requests for the more-games feed and its pictures, and turns a finished download into
 * a texture. Timeouts and address come from settings with fallbacks, except the host, which has
 * none. Pictures take two steps: decodePicture checks the transfer and starts decoding, then
 * pictureOf takes the result.
 */
#include "game/promo/promo_common.h"

#include <cctype>

#include "engine/debug.h"
#include "engine/settings.h"

using namespace engine;

namespace promo {
namespace {
double secondsSetting(const char* key, double fallback) {
  if (!Settings::Has(key)) return fallback;
  const double v = Settings::GetFloat(key);
  // Zero, negative and NaN values all fail this test and give the fallback, so a timeout is always
  // positive.
  return v > 0 ? v : fallback;
}
HttpOptions options(size_t maxBytes) {
  HttpOptions o;
  o.connectTimeoutSeconds = secondsSetting("moregames.connectTimeoutSeconds", 5);
  o.totalTimeoutSeconds = secondsSetting("moregames.timeoutSeconds", 10);
  o.maxBytes = maxBytes;
  return o;
}
// A host name or address, optionally with a port: nothing that could add a path, user or scheme.
bool plainHost(const std::string& h) {
  if (h.empty()) return false;
  for (char c : h)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':') return false;
  return true;
}
}  // namespace

HttpOptions feedOptions() { return options(kFeedMaxBytes); }
HttpOptions pictureOptions() { return options(kPictureMaxBytes); }

std::string feedUrl() {
  const std::string host = Settings::Has("moregames.host") ? Settings::GetString("moregames.host") : "";
  if (!plainHost(host)) {
    Debug::LogError(Debug::Escape("settings: moregames.host must be a host name (optionally :port), got \"" +
                                  host + "\""));
    // An empty string tells the caller there is no address to fetch.
    return {};
  }
  std::string path = Settings::Has("moregames.feedPath") ? Settings::GetString("moregames.feedPath")
                                                         : "/vorn/mobilemoregames/moregames.xml";
  // A path setting of "feed.xml" becomes "/feed.xml", which keeps it from running into the host
  // name.
  if (path.empty() || path[0] != '/') path = "/" + path;
  return "http://" + host + path;
}

std::shared_ptr<PictureDecode> decodePicture(const HttpRequest& req, std::string* why) {
  if (!req.ok()) {
    *why = req.error().empty() ? "transfer failed" : req.error();
    return nullptr;
  }
  // Any 2xx status passes; a completed transfer with status 404 stops here with "HTTP 404".
  if (req.status() < 200 || req.status() > 299) {
    *why = "HTTP " + std::to_string(req.status());
    return nullptr;
  }
  return PictureDecode::Start(req.bytes(), req.url());
}

std::shared_ptr<Texture> pictureOf(const PictureDecode& decode, std::string* why) {
  // The reason is written only when there is no texture; otherwise the caller's string is left as
  // it was.
  if (!decode.texture()) *why = "not a picture (" + decode.error() + ")";
  return decode.texture();
}

}  // namespace promo
