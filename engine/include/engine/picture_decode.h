#pragma once
// Decoding a picture off the main thread. A large downloaded picture takes a
// frame's worth of time or more to decode, so it is decoded on the engine's
// background picture thread and handed back through the main-thread queue: a
// decode reads as done only once the main thread has run that queue, like an
// HttpRequest.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/resource.h"

namespace engine {

/// Decodes a PNG or JPEG on the calling thread; an error for bytes that do not decode, a picture over
/// 4096 × 4096 pixels or over 16 MiB (docs/limits.md).
std::shared_ptr<Texture> TextureFromBytes(const uint8_t* data, size_t size, std::string name,
                                          std::string* error);

/// One picture being decoded; every member is for the main thread only.
class PictureDecode {
 public:
  PictureDecode(const PictureDecode&) = delete;
  PictureDecode& operator=(const PictureDecode&) = delete;

  /// Queues `bytes` (PNG or JPEG) for decoding into a texture named `name`; needs a running engine.
  /// Dropping every reference to the result before it is done skips the work.
  static std::shared_ptr<PictureDecode> Start(std::vector<uint8_t> bytes, std::string name);

  /// True once the decode has ended (successfully or not) and the main thread has seen it.
  bool isDone() const { return done_; }
  /// The texture when done without error; null otherwise.
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  /// Empty on success; otherwise what was wrong, in TextureFromBytes's words.
  const std::string& error() const { return error_; }

 private:
  friend struct PictureDecodeAccess;
  PictureDecode() = default;
  bool done_ = false;
  std::shared_ptr<Texture> texture_;
  std::string error_;
};

}  // namespace engine
