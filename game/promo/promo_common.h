#pragma once
// What the more-games components share: transfer limits (a hostile or broken
// server can neither hang the game nor fill its memory), the feed address, and
// turning downloaded bytes into a picture only when they really are one. Pictures
// decode on the engine's picture thread, so a large one never stalls a frame.

#include <memory>
#include <string>

#include "engine/http.h"
#include "engine/picture_decode.h"
#include "engine/resources.h"

namespace promo {

/// Largest feed document accepted (bytes).
constexpr size_t kFeedMaxBytes = size_t{1} << 20;
/// Largest picture accepted (bytes).
constexpr size_t kPictureMaxBytes = size_t{8} << 20;

/// Limits for a feed transfer (time-outs from the settings).
engine::HttpOptions feedOptions();
/// Limits for a picture transfer.
engine::HttpOptions pictureOptions();
/// "http://" + the feed host + the feed path; "" (one error line) when the host setting is not a host name.
std::string feedUrl();
/// Starts decoding the picture a finished transfer brought; null with *why set when the transfer failed.
std::shared_ptr<engine::PictureDecode> decodePicture(const engine::HttpRequest& req, std::string* why);
/// The texture of a finished decode, or null with *why set (not a picture, too large).
std::shared_ptr<engine::Texture> pictureOf(const engine::PictureDecode& decode, std::string* why);

}  // namespace promo
