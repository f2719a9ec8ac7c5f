// Clip lengths from the file alone, so headless runs time sounds without decoding them.

#include <climits>
#include <cstring>
#include <string>

#include "engine/audio_source.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#if !defined(__clang__)  // clang has no such group and warns of the unknown name
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif
#define STB_VORBIS_NO_PUSHDATA_API
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
// stb_vorbis leaks one-letter macros (L, R, C) into the rest of the file.
#undef L
#undef R
#undef C

namespace engine {

namespace {

// Built byte by byte, so neither alignment nor host byte order matters. The top byte is widened
// first because shifting 128 or more by 24 would not fit a signed int.
uint32_t le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Gives the seconds of sound as data bytes over byte rate, or -1 with the reason in *error. The
// caller has already checked the 12-byte header that the walk skips.
double wavLength(const uint8_t* data, size_t size, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return -1.0;
  };
  uint32_t byteRate = 0;
  bool haveFormat = false;
  // Walk the RIFF chunks: "fmt " gives the byte rate, "data" the sample bytes.
  size_t pos = 12;
  // A chunk's id and size take 8 bytes; fewer left over ends the walk.
  while (pos + 8 <= size) {
    const uint8_t* chunk = data + pos;
    uint32_t chunkSize = le32(chunk + 4);
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // Checks both the declared size and the bytes really present, since the fields below read up
      // to 16 bytes into the body.
      if (chunkSize < 16 || pos + 8 + 16 > size) return fail("WAV format chunk is truncated");
      uint16_t channels = le16(chunk + 10);
      uint32_t rate = le32(chunk + 12);
      byteRate = le32(chunk + 16);
      uint16_t blockAlign = le16(chunk + 20);
      // Only the byte rate enters the result, and a zero there would divide by zero below; the
      // other fields just have to be plausible.
      if (channels == 0 || rate == 0 || byteRate == 0 || blockAlign == 0)
        return fail("WAV format chunk is invalid");
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return fail("WAV data comes before its format");
      // A streamed file may carry a placeholder size: count only the bytes present.
      uint64_t available = size - (pos + 8);
      // With 176400 bytes present at 176400 bytes per second, a declared size of 0xFFFFFFFF still
      // gives 1 s.
      uint64_t bytes = chunkSize < available ? chunkSize : available;
      return static_cast<double>(bytes) / byteRate;
    }
    // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
    pos += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1);
  }
  return fail(haveFormat ? "WAV file has no data chunk" : "WAV file has no format chunk");
}

}  // namespace

// Picks the format by its leading bytes, not by file name. Any failure returns -1, which
// loadClipFile() tells from a length by its sign; a WAV with empty data is a valid 0.
double audioClipLength(const uint8_t* data, size_t size, std::string* error) {
  if (!data || size < 12) {
    if (error) *error = "too short to be a WAV or OGG file";
    return -1;
  }
  if (std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
    return wavLength(data, size, error);
  if (std::memcmp(data, "OggS", 4) == 0) {
    // stb_vorbis takes the length as an int, so a larger size would be cut by the cast.
    if (size > static_cast<size_t>(INT_MAX)) {
      if (error) *error = "OGG file too large";
      return -1;
    }
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(data, static_cast<int>(size), &err, nullptr);
    if (!v) {
      if (error) *error = "OGG file is not Vorbis or is damaged (error " + std::to_string(err) + ")";
      return -1;
    }
    double seconds = stb_vorbis_stream_length_in_seconds(v);
    stb_vorbis_close(v);
    // Written as a negation so that NaN is refused along with zero and negatives.
    if (!(seconds > 0)) {
      if (error) *error = "OGG file has no samples or is damaged";
      return -1;
    }
    return seconds;
  }
  if (error) *error = "not a WAV or OGG file";
  return -1;
}

}  // namespace engine
