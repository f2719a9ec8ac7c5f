// Picture decoding as downloaded and shipped pictures meet it: the header check
// by magic bytes and limits, then libpng or libjpeg-turbo. A decoded picture
// must agree with its header and the limits; a refused one must say why.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/resources.h"
#include "render/picture_header.h"
#include "render/texture_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto header = engine::readPictureHeader(data, size);
  engine::Texture tex;
  std::string error;
  const bool ok = engine::decodePicture(data, size, tex, &error);
  if (ok) {
    if (!header || tex.width != header->width || tex.height != header->height) __builtin_trap();
    if (tex.width > engine::kMaxTextureSize || tex.height > engine::kMaxTextureSize) __builtin_trap();
    if (tex.rgba.size() != static_cast<size_t>(tex.width) * static_cast<size_t>(tex.height) * 4)
      __builtin_trap();
  } else if (error.empty() || (!header && error != header.error())) {
    __builtin_trap();  // a refusal always says why, in the header check's words when that refused it
  }
  return 0;
}
