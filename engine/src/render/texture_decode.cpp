// Picture decoding for textures: bytes from the network (TextureFromBytes and
// the background decoder) and files found by name (the resource loader hooks).
//
// PNG goes through libpng's simplified reader and JPEG through TurboJPEG, both
// well-kept decoders of the system; they report every fault as an error return
// (no longjmp reaches this code). The header check runs first, so a picture
// over the limits is refused before any pixel memory is taken.

#include "render/texture_decode.h"

#include <png.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>

#include "engine/picture_decode.h"
#include "engine/resources.h"

namespace engine {
namespace {

struct FreeDeleter {
  void operator()(uint8_t* p) const { std::free(p); }
};
using PixelBuffer = std::unique_ptr<uint8_t, FreeDeleter>;

bool decodePng(const uint8_t* data, size_t size, const PictureHeader& h, uint8_t* out, std::string* why) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  // 16-bit pictures without colour information are taken as sRGB, like 8-bit ones (no gamma change).
  img.flags = PNG_IMAGE_FLAG_16BIT_sRGB;
  if (!png_image_begin_read_from_memory(&img, data, size)) {
    *why = std::string("PNG: ") + img.message;
    png_image_free(&img);
    return false;
  }
  if (static_cast<int>(img.width) != h.width || static_cast<int>(img.height) != h.height) {
    png_image_free(&img);
    *why = "PNG size changed after its header";
    return false;
  }
  img.format = PNG_FORMAT_RGBA;
  if (!png_image_finish_read(&img, nullptr, out, static_cast<png_int_32>(h.width) * 4, nullptr)) {
    *why = std::string("PNG: ") + img.message;
    png_image_free(&img);
    return false;
  }
  return true;
}

bool decodeJpeg(const uint8_t* data, size_t size, const PictureHeader& h, uint8_t* out, std::string* why) {
  std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), &tjDestroy);
  if (!tj) {
    *why = std::string("JPEG: ") + tjGetErrorStr2(nullptr);
    return false;
  }
  int w = 0, ht = 0, subsampling = 0, colourspace = 0;
  const auto len = static_cast<unsigned long>(size);
  if (tjDecompressHeader3(tj.get(), data, len, &w, &ht, &subsampling, &colourspace) != 0) {
    *why = std::string("JPEG: ") + tjGetErrorStr2(tj.get());
    return false;
  }
  if (w != h.width || ht != h.height) {
    *why = "JPEG size changed after its header";
    return false;
  }
  // A warning (a cut or corrupt stream) stops the decode: half a picture is not shown. Progressive
  // pictures are held to a sane number of scans, so a crafted one cannot spin the decoder.
  const int flags = TJFLAG_ACCURATEDCT | TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
  if (tjDecompress2(tj.get(), data, len, out, w, w * 4, ht, TJPF_RGBA, flags) != 0) {
    *why = std::string("JPEG: ") + tjGetErrorStr2(tj.get());
    return false;
  }
  return true;
}

bool readFile(const std::filesystem::path& path, size_t maxBytes, std::vector<uint8_t>* bytes,
              std::string* error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    *error = path.string() + ": cannot open (" + ec.message() + ")";
    return false;
  }
  if (size > kMaxPictureBytes) {
    *error = path.string() + ": picture data is " + std::to_string(size) + " bytes, over the " +
             std::to_string(kMaxPictureBytes >> 20) + " MiB limit";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open " + path.string();
    return false;
  }
  bytes->resize(std::min<size_t>(static_cast<size_t>(size), maxBytes));
  in.read(reinterpret_cast<char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  bytes->resize(static_cast<size_t>(in.gcount()));
  return true;
}

}  // namespace

bool decodePicture(const uint8_t* data, size_t size, Texture& out, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  auto header = readPictureHeader(data, size);
  if (!header) return fail(header.error());
  const PictureHeader& h = header.value();
  const size_t bytes = static_cast<size_t>(h.width) * static_cast<size_t>(h.height) * 4;
  // Untouched memory: a picture that fails early costs only the rows it wrote.
  PixelBuffer pixels(static_cast<uint8_t*>(std::malloc(bytes)));
  if (!pixels)
    return fail("no memory for a " + std::to_string(h.width) + " x " + std::to_string(h.height) + " picture");
  std::string why;
  const bool ok = h.format == PictureFormat::Png ? decodePng(data, size, h, pixels.get(), &why)
                                                 : decodeJpeg(data, size, h, pixels.get(), &why);
  if (!ok) return fail("picture does not decode (" + why + ")");
  out.width = h.width;
  out.height = h.height;
  out.rgba.assign(pixels.get(), pixels.get() + bytes);
  ++out.version;
  return true;
}

std::shared_ptr<Texture> TextureFromBytes(const uint8_t* data, size_t size, std::string name,
                                          std::string* error) {
  auto tex = std::make_shared<Texture>();
  tex->name = std::move(name);
  if (!decodePicture(data, size, *tex, error)) return nullptr;
  return tex;
}

bool loadTextureFile(Texture& tex, std::string* error) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!readFile(tex.path, kMaxPictureBytes, &bytes, &why)) {
    if (error) *error = why;
    return false;
  }
  if (!decodePicture(bytes.data(), bytes.size(), tex, &why)) {
    if (error) *error = tex.path.string() + ": " + why;
    return false;
  }
  return true;
}

bool readTextureFileHeader(Texture& tex, std::string* error) {
  // JPEG metadata may push the frame header past the first bytes; then the whole file is read.
  constexpr size_t kFirstBytes = 64 << 10;
  std::vector<uint8_t> bytes;
  std::string why;
  if (!readFile(tex.path, kFirstBytes, &bytes, &why)) {
    if (error) *error = why;
    return false;
  }
  auto header = readPictureHeader(bytes.data(), bytes.size());
  if (!header && bytes.size() == kFirstBytes) {
    if (!readFile(tex.path, kMaxPictureBytes, &bytes, &why)) {
      if (error) *error = why;
      return false;
    }
    header = readPictureHeader(bytes.data(), bytes.size());
  }
  if (!header) {
    if (error) *error = tex.path.string() + ": " + header.error();
    return false;
  }
  tex.width = header->width;
  tex.height = header->height;
  return true;
}

}  // namespace engine
