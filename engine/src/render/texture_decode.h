#pragma once
// Picture decoding shared by Texture::FromBytes and the texture resource loader.

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class Texture;

/// The largest picture side accepted (pixels).
inline constexpr int kMaxTextureSize = 4096;

/// Decodes PNG / JPEG bytes into tex (RGBA, top row first); false and *error when they do not decode or are
/// too big.
bool decodePicture(const uint8_t* data, size_t size, Texture& tex, std::string* error);
/// Reads only the size from a PNG / JPEG header.
bool readPictureSize(const uint8_t* data, size_t size, int* w, int* h);
/// Resource loader hook: decodes tex.path into tex.
bool loadTextureFile(Texture& tex, std::string* error);

}  // namespace engine
