#pragma once
// Picture decoding shared by TextureFromBytes, the background picture decoder
// and the texture resource loader hooks.

#include <cstddef>
#include <cstdint>
#include <string>

#include "render/picture_header.h"

namespace engine {

class Texture;

/// Decodes PNG / JPEG bytes into tex (RGBA, top row first); false and *error when they are not a PNG or
/// JPEG, are over the limits (checked before any pixel memory is taken) or do not decode.
bool decodePicture(const uint8_t* data, size_t size, Texture& tex, std::string* error);
/// Resource loader hook for windowed runs: decodes tex.path into tex.
bool loadTextureFile(Texture& tex, std::string* error);
/// Resource loader hook for headless runs: reads only the size from tex.path's header, with the same checks
/// and the same errors as loadTextureFile short of decoding.
bool readTextureFileHeader(Texture& tex, std::string* error);

}  // namespace engine
