#pragma once
// What a picture's first bytes tell without decoding it, and the limits every
// picture meets before any pixel memory is taken. Pictures are PNG or JPEG,
// told apart by their magic bytes; the size comes from the PNG IHDR chunk or
// the JPEG start-of-frame segment. Headless runs stop here, the decoder starts
// here, so a picture refused by one is refused by the other with the same words.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/result.h"

namespace engine {

/// The encodings a picture may have.
enum class PictureFormat { Png, Jpeg };

/// A picture's format and size as its header gives them.
struct PictureHeader {
  PictureFormat format = PictureFormat::Png;  ///< by the magic bytes
  int width = 0;                              ///< pixels
  int height = 0;                             ///< pixels
};

/// The largest picture side accepted (pixels); the pixel count follows (at most 4096 × 4096).
inline constexpr int kMaxTextureSize = 4096;
/// The largest encoded picture accepted (bytes), from a file or the network.
inline constexpr size_t kMaxPictureBytes = size_t{16} << 20;

/// Reads the format and size from a picture's first bytes and checks them against the limits; an error
/// saying what is wrong (not PNG or JPEG, a broken header, too large) otherwise.
Result<PictureHeader> readPictureHeader(const uint8_t* data, size_t size);

}  // namespace engine
