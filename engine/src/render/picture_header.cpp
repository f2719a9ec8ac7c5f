// Picture headers: magic bytes, the PNG IHDR chunk, the JPEG marker walk up to
// its start-of-frame segment, and the size limits.

#include "render/picture_header.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

constexpr uint8_t kPngMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Each byte is widened to unsigned before its shift; a plain uint8_t would promote to int, and a
// top byte of 0x80 or more would reach the sign bit. Bytes 00 00 01 00 give 256.
uint32_t be32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint32_t be16(const uint8_t* p) { return (uint32_t{p[0]} << 8) | uint32_t{p[1]}; }

// Shows at most four bytes for the error text: data starting "GIF8" gives "47 49 46 38". The
// buffer holds a space, two digits and the terminator.
std::string firstBytes(const uint8_t* data, size_t size) {
  std::string out;
  char hex[4];
  for (size_t i = 0; i < size && i < 4; ++i) {
    std::snprintf(hex, sizeof hex, i ? " %02x" : "%02x", data[i]);
    out += hex;
  }
  return out;
}

// Expects the eight magic bytes to be matched already. Up to offset 33 every read is covered by
// the size check; the CRC must be present, but its value is not compared.
Result<PictureHeader> pngHeader(const uint8_t* d, size_t size) {
  // Signature, IHDR length and type, 13 bytes of IHDR data, its CRC.
  if (size < 33) return Error{"PNG ends inside its IHDR header (" + std::to_string(size) + " bytes)"};
  if (be32(d + 8) != 13 || d[12] != 'I' || d[13] != 'H' || d[14] != 'D' || d[15] != 'R')
    return Error{"PNG does not start with an IHDR chunk"};
  const uint32_t w = be32(d + 16), h = be32(d + 20);
  const int depth = d[24], colour = d[25];
  bool depthOk = false;
  // Which depths are allowed hangs on the colour type: depth 16 passes for type 0 but not for type
  // 3, and depth 4 passes for type 3 but not for type 2.
  switch (colour) {
    case 0:
      depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
      break;
    case 3:
      depthOk = depth == 1 || depth == 2 || depth == 4 || depth == 8;
      break;
    case 2:
    case 4:
    case 6:
      depthOk = depth == 8 || depth == 16;
      break;
    default:
      return Error{"PNG colour type " + std::to_string(colour) + " does not exist"};
  }
  if (!depthOk)
    return Error{"PNG bit depth " + std::to_string(depth) + " is not allowed for colour type " +
                 std::to_string(colour)};
  if (d[26] != 0 || d[27] != 0 || d[28] > 1)
    return Error{"PNG IHDR has an unknown compression, filter or interlace method"};
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu)
    return Error{"PNG size " + std::to_string(w) + " x " + std::to_string(h) + " is not valid"};
  // Past this check both sides are 1 to 4096, so the casts to int below lose nothing.
  if (w > static_cast<uint32_t>(kMaxTextureSize) || h > static_cast<uint32_t>(kMaxTextureSize))
    return Error{"picture is " + std::to_string(w) + " x " + std::to_string(h) + ", over the " +
                 std::to_string(kMaxTextureSize) + " x " + std::to_string(kMaxTextureSize) + " limit"};
  return PictureHeader{PictureFormat::Png, static_cast<int>(w), static_cast<int>(h)};
}

// Start-of-frame markers: C0–CF but for DHT (C4), JPG (C8) and DAC (CC).
bool isFrameMarker(uint8_t m) { return m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc; }

// Walks segment by segment without decoding. Each round starts with pos on a marker's FF and
// leaves it on the next one; every path either moves pos forward or returns, so the walk ends on
// any input.
Result<PictureHeader> jpegHeader(const uint8_t* d, size_t size) {
  size_t pos = 2;  // after SOI
  for (;;) {
    if (pos >= size) return Error{"JPEG ends before its frame header"};
    if (d[pos] != 0xff) return Error{"JPEG has no marker at offset " + std::to_string(pos)};
    while (pos < size && d[pos] == 0xff) ++pos;  // fill bytes
    if (pos >= size) return Error{"JPEG ends before its frame header"};
    const uint8_t marker = d[pos++];
    // These markers stand alone, so the next one must follow directly.
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) continue;  // no length follows
    // Image data, a second start, the end of the picture or a stuffed zero here means no frame
    // header came first, so there is no size to read.
    if (marker == 0xd8 || marker == 0xd9 || marker == 0xda || marker == 0x00) {
      char m[8];
      std::snprintf(m, sizeof m, "%02X", marker);
      return Error{std::string("JPEG has marker FF") + m + " before its frame header"};
    }
    // pos is at most size here, so the subtraction cannot wrap below zero.
    if (size - pos < 2) return Error{"JPEG ends before its frame header"};
    // The length counts its own two bytes but not the marker, which is why 2 is the smallest valid
    // value and why pos stays on the length field.
    const size_t length = be16(d + pos);
    if (length < 2)
      return Error{"JPEG segment at offset " + std::to_string(pos) + " has length " + std::to_string(length)};
    if (isFrameMarker(marker)) {
      // length, precision, height, width, component count
      if (length < 8 || size - pos < 8) return Error{"JPEG frame header is cut short"};
      // Height comes before width. Bytes 00 11 08 01 E0 02 80 03 from pos read as length 17,
      // precision 8, height 480, width 640 and 3 components.
      const uint32_t h = be16(d + pos + 3), w = be16(d + pos + 5);
      const int components = d[pos + 7];
      if (w == 0 || h == 0)
        return Error{"JPEG size " + std::to_string(w) + " x " + std::to_string(h) + " is not valid"};
      if (components != 1 && components != 3 && components != 4)
        return Error{"JPEG has " + std::to_string(components) + " colour components (1, 3 or 4 are read)"};
      if (w > static_cast<uint32_t>(kMaxTextureSize) || h > static_cast<uint32_t>(kMaxTextureSize))
        return Error{"picture is " + std::to_string(w) + " x " + std::to_string(h) + ", over the " +
                     std::to_string(kMaxTextureSize) + " x " + std::to_string(kMaxTextureSize) + " limit"};
      return PictureHeader{PictureFormat::Jpeg, static_cast<int>(w), static_cast<int>(h)};
    }
    if (size - pos < length) return Error{"JPEG ends before its frame header"};
    // With pos at 4 and a length of 16, the next marker is looked for at 20. A segment ending
    // exactly at the end of the data is reported by the check at the top of the loop.
    pos += length;
  }
}

}  // namespace

Result<PictureHeader> readPictureHeader(const uint8_t* data, size_t size) {
  if (!data || size == 0) return Error{"no picture data"};
  if (size > kMaxPictureBytes)
    return Error{"picture data is " + std::to_string(size) + " bytes, over the " +
                 std::to_string(kMaxPictureBytes >> 20) + " MiB limit"};
  if (size >= 8 && std::equal(kPngMagic, kPngMagic + 8, data)) return pngHeader(data, size);
  // The third byte is already the FF of the first marker after SOI, so jpegHeader starts at offset
  // 2 and sees it again.
  if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return jpegHeader(data, size);
  return Error{"not a PNG or JPEG picture (it starts with bytes " + firstBytes(data, size) + ")"};
}

}  // namespace engine
