// Picture decoding for textures: bytes from the network (Texture::FromBytes) and
// files found by name (the resource loader hook the window system installs).

#include "render/texture_decode.h"

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/resources.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

bool decodePicture(const uint8_t* data, size_t size, Texture& out, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (!data || size == 0) return fail("no picture data");
  if (size > static_cast<size_t>(INT_MAX)) return fail("picture data too large");
  int w = 0, h = 0, channels = 0;
  const int len = static_cast<int>(size);
  // Check the header first so a huge picture is refused before any pixel memory is taken.
  if (!stbi_info_from_memory(data, len, &w, &h, &channels))
    return fail(std::string("not a PNG or JPEG picture (") + stbi_failure_reason() + ")");
  if (w <= 0 || h <= 0) return fail("picture has no pixels");
  if (w > kMaxTextureSize || h > kMaxTextureSize)
    return fail("picture is " + std::to_string(w) + " x " + std::to_string(h) + ", over the " +
                std::to_string(kMaxTextureSize) + " x " + std::to_string(kMaxTextureSize) + " limit");
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!pixels) return fail(std::string("picture does not decode (") + stbi_failure_reason() + ")");
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(pixels);
  ++out.version;
  return true;
}

bool readPictureSize(const uint8_t* data, size_t size, int* w, int* h) {
  int c = 0;
  return data && size > 0 && size <= static_cast<size_t>(INT_MAX) &&
         stbi_info_from_memory(data, static_cast<int>(size), w, h, &c);
}

std::shared_ptr<Texture> Texture::FromBytes(const uint8_t* data, size_t size, std::string name,
                                            std::string* error) {
  auto tex = std::make_shared<Texture>();
  tex->name = std::move(name);
  if (!decodePicture(data, size, *tex, error)) return nullptr;
  return tex;
}

bool loadTextureFile(Texture& tex, std::string* error) {
  std::ifstream in(tex.path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + tex.path.string();
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string why;
  if (!decodePicture(bytes.data(), bytes.size(), tex, &why)) {
    if (error) *error = tex.path.string() + ": " + why;
    return false;
  }
  return true;
}

}  // namespace engine
