// Pictures are PNG or JPEG by their magic bytes; their size is read from the
// header and held to the limits before any pixel memory is taken; the system's
// libpng and libjpeg-turbo decode them, on the engine's picture thread for
// downloads. Headless runs read headers only, and refuse a bad header with the
// very words a window would. Shipped textures decode as they always have.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/engine_fixture.h"
#include "engine/main_thread.h"
#include "engine/picture_decode.h"
#include "engine/resources.h"
#include "render/picture_header.h"
#include "render/resource_hooks.h"
#include "render/texture_decode.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

using namespace engine;
using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

// Paints every pixel the same colour, so a test can check a decoded picture by a single byte. PNG
// gives that colour back exactly; JPEG at quality 90 may shift it, so exact comparisons belong
// with the PNG branch.
Bytes encode(int w, int h, bool jpeg) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) px[i] = 40, px[i + 1] = 160, px[i + 2] = 90, px[i + 3] = 255;
  Bytes out;
  // The writer may hand over its output in several pieces, so the sink appends. It captures
  // nothing because it must convert to a plain C function pointer; the output vector reaches it
  // through ctx.
  auto sink = [](void* ctx, void* data, int n) {
    auto* v = static_cast<Bytes*>(ctx);
    v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + n);
  };
  if (jpeg)
    stbi_write_jpg_to_func(sink, &out, w, h, 4, px.data(), 90);
  else
    stbi_write_png_to_func(sink, &out, w, h, 4, px.data(), w * 4);
  return out;
}

// PNG and JPEG both store numbers with the high byte first: put16 of 4096 gives 10 00, and put32
// gives 00 00 10 00.
void put16(Bytes& b, unsigned v) { b.push_back(uint8_t(v >> 8)), b.push_back(uint8_t(v)); }
void put32(Bytes& b, uint32_t v) { put16(b, v >> 16), put16(b, v & 0xffff); }

// A PNG signature and IHDR chunk (CRC left zero: only decoders check it), nothing after.
Bytes pngHeader(uint32_t w, uint32_t h, uint8_t depth = 8, uint8_t colour = 6) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The chunk length counts the data alone: 4 bytes of width, 4 of height and 5 single-byte
  // fields. Chunk type and CRC are left out of the 13, and the whole header comes to 33 bytes.
  put32(b, 13);
  b.insert(b.end(), {'I', 'H', 'D', 'R'});
  put32(b, w), put32(b, h);
  b.insert(b.end(), {depth, colour, 0, 0, 0, 0, 0, 0, 0});
  return b;
}

// SOI, an APP0 segment, then a baseline frame header of `components` components.
Bytes jpegHeader(unsigned w, unsigned h, uint8_t components = 3) {
  Bytes b = {0xff, 0xd8, 0xff, 0xe0};
  // A JPEG segment length includes its own two bytes, so 16 means 14 bytes of payload. SOI and
  // APP0 together take 20 bytes, an offset the bogus Huffman case relies on.
  put16(b, 16);
  b.insert(b.end(), {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0});
  b.insert(b.end(), {0xff, 0xff, 0xc0});  // a fill byte before the marker is allowed
  // The fixed part is 8 bytes: length 2, precision 1, height 2, width 2, component count 1. With
  // three components at 3 bytes each the length is 17.
  put16(b, 8 + 3 * components);
  b.push_back(8);
  // A JPEG frame stores height before width, the reverse of PNG.
  put16(b, h), put16(b, w);
  b.push_back(components);
  for (uint8_t c = 1; c <= components; ++c) b.insert(b.end(), {c, 0x11, 0});
  return b;
}

// Takes its bytes by value, so the caller's picture stays whole. An n beyond the size would pad
// with zeros instead of cutting.
Bytes first(Bytes b, size_t n) {
  b.resize(n);
  return b;
}

// Most sizes here have unequal sides, so a reader that swaps width and height fails. The 4096 x
// 4096 case sits exactly on the limit and must still be accepted.
TEST(PictureHeader, ReadsFormatAndSizeFromTheFirstBytes) {
  struct Case {
    const char* what;
    Bytes bytes;
    PictureFormat format;
    int w, h;
  };
  const Case cases[] = {
      {"PNG", encode(37, 21, false), PictureFormat::Png, 37, 21},
      {"JPEG", encode(37, 21, true), PictureFormat::Jpeg, 37, 21},
      {"PNG header only", pngHeader(4096, 4096), PictureFormat::Png, 4096, 4096},
      {"JPEG after APP0 and fill bytes", jpegHeader(4096, 3), PictureFormat::Jpeg, 4096, 3},
      {"greyscale JPEG", jpegHeader(5, 6, 1), PictureFormat::Jpeg, 5, 6},
  };
  for (const Case& c : cases) {
    auto h = readPictureHeader(c.bytes.data(), c.bytes.size());
    ASSERT_TRUE(h) << c.what << ": " << h.error();
    EXPECT_EQ(h->format, c.format) << c.what;
    EXPECT_EQ(h->width, c.w) << c.what;
    EXPECT_EQ(h->height, c.h) << c.what;
  }
}

TEST(PictureHeader, RefusesOtherFormatsBrokenHeadersAndPicturesOverTheLimits) {
  auto text = [](std::string s) { return Bytes(s.begin(), s.end()); };
  Bytes jpegNoFrame = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x04, 0, 0, 0xff, 0xd9};
  Bytes jpegScanFirst = {0xff, 0xd8, 0xff, 0xda, 0x00, 0x02};
  // The segment claims 0x4000 = 16384 bytes while three follow its length field, so skipping it
  // must not run past the buffer.
  Bytes jpegLongSegment = {0xff, 0xd8, 0xff, 0xe1, 0x40, 0x00, 1, 2, 3};
  // SOI takes offsets 0 and 1, and the empty APP0 takes 2 to 5. The stray 0x12 therefore stands at
  // offset 6, the number the message must give.
  Bytes jpegNoMarker = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x02, 0x12};
  struct Case {
    const char* what;
    Bytes bytes;
    const char* error;
  };
  // Errors are compared whole, so wording and numbers are both fixed here. A side of 2^31 must be
  // called invalid, not over the limit, which sets the order of those checks. The last case keeps
  // 40 - 12 = 28 bytes, ending just after the frame's height, with the width gone.
  const Case cases[] = {
      {"empty", {}, "no picture data"},
      {"html page", text("<html>404</html>"), "not a PNG or JPEG picture (it starts with bytes 3c 68 74 6d)"},
      {"GIF", text("GIF89a\x01\x00\x01\x00"), "not a PNG or JPEG picture (it starts with bytes 47 49 46 38)"},
      {"BMP", text("BM\x1e\x01\x02"), "not a PNG or JPEG picture (it starts with bytes 42 4d 1e 01)"},
      {"WebP", text("RIFF\x10\x00\x00\x00WEBPVP8 "),
       "not a PNG or JPEG picture (it starts with bytes 52 49 46 46)"},
      {"PNG cut in its header", first(pngHeader(1, 1), 20), "PNG ends inside its IHDR header (20 bytes)"},
      {"PNG of zero width", pngHeader(0, 5), "PNG size 0 x 5 is not valid"},
      {"PNG size past 2^31", pngHeader(0x80000000u, 1), "PNG size 2147483648 x 1 is not valid"},
      {"PNG colour type 5", pngHeader(1, 1, 8, 5), "PNG colour type 5 does not exist"},
      {"PNG RGB of 4 bits", pngHeader(1, 1, 4, 2), "PNG bit depth 4 is not allowed for colour type 2"},
      {"PNG too wide", pngHeader(4097, 1), "picture is 4097 x 1, over the 4096 x 4096 limit"},
      {"PNG too tall", pngHeader(1, 100000), "picture is 1 x 100000, over the 4096 x 4096 limit"},
      {"JPEG too wide", jpegHeader(65535, 2), "picture is 65535 x 2, over the 4096 x 4096 limit"},
      {"JPEG of zero height", jpegHeader(8, 0), "JPEG size 8 x 0 is not valid"},
      {"JPEG of two components", jpegHeader(8, 8, 2), "JPEG has 2 colour components (1, 3 or 4 are read)"},
      {"JPEG with no frame", jpegNoFrame, "JPEG has marker FFD9 before its frame header"},
      {"JPEG scan first", jpegScanFirst, "JPEG has marker FFDA before its frame header"},
      {"JPEG segment past the end", jpegLongSegment, "JPEG ends before its frame header"},
      {"JPEG junk between segments", jpegNoMarker, "JPEG has no marker at offset 6"},
      {"JPEG cut in its frame", first(jpegHeader(8, 8), jpegHeader(8, 8).size() - 12),
       "JPEG frame header is cut short"},
  };
  for (const Case& c : cases) {
    auto h = readPictureHeader(c.bytes.data(), c.bytes.size());
    ASSERT_FALSE(h) << c.what;
    EXPECT_EQ(h.error(), c.error) << c.what;
  }
  // Zeros are added behind a valid 2 x 2 PNG, so its header alone would pass and the length, one
  // byte over 16 * 1024 * 1024, is what must be refused.
  Bytes huge = encode(2, 2, false);
  huge.resize(kMaxPictureBytes + 1);
  EXPECT_EQ(readPictureHeader(huge.data(), huge.size()).error(),
            "picture data is 16777217 bytes, over the 16 MiB limit");
}

TEST(PictureDecoding, RefusesCorruptStreamsWithTheDecodersReason) {
  // A 100-byte JPEG whose Huffman table claims 4080 codes: the decoder must refuse it, not write past
  // its tables.
  Bytes bogusHuffman = {0xff, 0xd8, 0xff, 0xc4, 0x00, 0x13, 0x00};
  // These are the table's sixteen counts, one for each code length: 16 * 255 = 4080. The segment
  // length 0x13 = 19 covers itself, the table byte and these counts, so the next marker is found
  // right behind them.
  bogusHuffman.insert(bogusHuffman.end(), 16, 0xff);
  Bytes frame = jpegHeader(16, 16);
  bogusHuffman.insert(bogusHuffman.end(), frame.begin() + 20, frame.end());  // the frame, without SOI/APP0
  bogusHuffman.resize(100, 0);
  // Makes sure the refusal expected below comes from the decoder and not from the header reader.
  ASSERT_TRUE(readPictureHeader(bogusHuffman.data(), bogusHuffman.size())) << "it gets past the header check";

  Bytes jpeg = encode(40, 30, true);
  Bytes cutJpeg(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() * 2 / 3));
  Bytes png = encode(40, 30, false);
  // The 20 bytes removed are the 12-byte IEND chunk, the 4-byte CRC of the image data chunk and
  // the last 4 bytes of that data, so the header stays intact.
  Bytes cutPng(png.begin(), png.begin() + static_cast<long>(png.size() - 20));
  Bytes bigPngHeader = pngHeader(4096, 4096);  // no image data: refused after the header, quickly
  struct Case {
    const char* what;
    Bytes bytes;
    const char* error;
  };
  const Case cases[] = {
      {"bogus Huffman table", bogusHuffman, "picture does not decode (JPEG: Bogus Huffman table definition)"},
      {"cut JPEG", cutJpeg, "picture does not decode (JPEG: "},
      {"cut PNG", cutPng, "picture does not decode (PNG: "},
      {"PNG header alone", bigPngHeader, "picture does not decode (PNG: "},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(TextureFromBytes(c.bytes.data(), c.bytes.size(), "x", &error), nullptr) << c.what;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The cut streams leave the rest of the message to the library's own wording.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
  }
}

TEST(PictureDecoding, ShippedTexturesDecodeToTheSamePixelsAsBefore) {
  // The reference is the decoder the game used before; shipped files are trusted input.
  const fs::path textures = fs::path(STUNTBIKE_TEST_DIR).parent_path() / "assets" / "textures";
  // Counts the files compared, so a folder without any PNG cannot pass as a success.
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(textures)) {
    if (entry.path().extension() != ".png") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int w = 0, h = 0, c = 0;
    // The final 4 asks for RGBA whatever the file holds, to match the layout of Texture::rgba; c
    // receives the file's own channel count.
    stbi_uc* ref = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &c, 4);
    ASSERT_NE(ref, nullptr) << entry.path();
    std::string error;
    auto tex = TextureFromBytes(bytes.data(), bytes.size(), "t", &error);
    ASSERT_TRUE(tex) << entry.path() << ": " << error;
    EXPECT_EQ(tex->width, w);
    EXPECT_EQ(tex->height, h);
    // The size is compared first because std::equal takes its length from tex->rgba and would read
    // past ref if that were longer.
    EXPECT_TRUE(tex->rgba.size() == size_t(w) * h * 4 && std::equal(tex->rgba.begin(), tex->rgba.end(), ref))
        << entry.path() << ": pixels differ";
    stbi_image_free(ref);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

class PictureDecodeTest : public enginetest::EngineFixture {
 protected:
  // Runs frames while it waits, because a decode becomes done when the main thread runs its queue;
  // sleeping alone would not finish it. After 10 seconds it returns the decode unfinished without
  // failing, so the caller has to check isDone.
  std::shared_ptr<PictureDecode> wait(std::shared_ptr<PictureDecode> d) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!d->isDone() && std::chrono::steady_clock::now() < deadline) {
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return d;
  }
};

TEST_F(PictureDecodeTest, DecodesOffTheMainThreadAndHandsTheTextureOverInTheFrame) {
  auto started = PictureDecode::Start(encode(300, 200, false), "http://h/icon.png");
  EXPECT_FALSE(started->isDone()) << "never done before the main thread runs its queue";
  auto d = wait(started);
  ASSERT_TRUE(d->isDone());
  ASSERT_TRUE(d->texture()) << d->error();
  EXPECT_EQ(d->error(), "");
  EXPECT_EQ(d->texture()->name, "http://h/icon.png");
  EXPECT_EQ(d->texture()->width, 300);
  EXPECT_EQ(d->texture()->height, 200);
  // Byte 1 is the first pixel's green, which encode sets to 160; the picture is a PNG, so the
  // value is exact.
  EXPECT_EQ(d->texture()->rgba[1], 160);

  // Faults read as TextureFromBytes words them; pictures finish in the order they were queued.
  std::string direct;
  Bytes gif = {'G', 'I', 'F', '8', '9', 'a'};
  ASSERT_EQ(TextureFromBytes(gif.data(), gif.size(), "g", &direct), nullptr);
  auto first = PictureDecode::Start(gif, "g");
  auto second = PictureDecode::Start(encode(8, 8, true), "j");
  // Waiting on the second alone is enough: the first was queued earlier, so it must be done by
  // then. The good JPEG also shows that a refused picture does not stop the one behind it.
  wait(second);
  ASSERT_TRUE(first->isDone());
  EXPECT_EQ(first->texture(), nullptr);
  EXPECT_EQ(first->error(), direct);
  EXPECT_TRUE(second->texture()) << second->error();
}

TEST(PictureDecodeShutdown, DroppedAndPendingDecodesAreSafe) {
  Debug::SetEcho(false);
  // Declared outside the engine's scope so the decode can be inspected after the engine is gone.
  std::shared_ptr<PictureDecode> kept;
  {
    Engine engine{EngineOptions{}};
    for (int i = 0; i < 8; ++i) PictureDecode::Start(encode(512, 512, false), "dropped");  // nobody waits
    kept = PictureDecode::Start(encode(512, 512, false), "kept");
  }  // the engine stops the picture thread and runs the queue one last time
  Debug::SetEcho(true);
  EXPECT_TRUE(kept->isDone()) << "finished, or ended with an error";
  // Timing decides whether the picture thread got this far before the engine stopped, so both
  // endings are accepted; being left undone is not.
  EXPECT_TRUE(kept->texture() || kept->error() == "not decoded: the engine shut down") << kept->error();
  EXPECT_EQ(MainThread::PendingCount(), 0u);
}

// Writes a folder of good and bad pictures and points the engine's asset directory at it. The
// process id in the folder name keeps test processes running at the same time apart.
class PictureFiles : public enginetest::EngineFixture {
 protected:
  void configure(EngineOptions& o) override {
    dir = fs::temp_directory_path() / ("stuntbike-pictures-" + std::to_string(::getpid()));
    fs::create_directories(dir / "textures");
    auto write = [&](const std::string& name, const Bytes& b) {
      // The stream is a temporary, so the file is flushed and closed when this statement ends.
      std::ofstream(dir / "textures" / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
    };
    write("photo.jpg", encode(20, 10, true));
    write("icon.png", encode(7, 9, false));
    write("garbage.png", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
    write("gif.png", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0});
    write("wide.png", pngHeader(5000, 10));
    write("tall.jpg", jpegHeader(10, 5000));
    write("broken.png", pngHeader(10, 10, 8, 5));
    o.assetDir = dir;
  }
  void TearDown() override {
    // The test's last pass leaves the decoding hooks installed, so the headless ones are put back
    // for later tests. The folder goes last, after the engine has been torn down.
    installResourceHooks(false);
    EngineFixture::TearDown();
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(PictureFiles, HeadlessAndWindowedRunsAgreeOnSizesAndOnBadHeaders) {
  struct Case {
    const char* name;
    int w, h;
    const char* error;  // "" when it loads
  };
  const Case cases[] = {
      {"photo", 20, 10, ""},
      {"icon", 7, 9, ""},
      {"garbage", 0, 0, "garbage.png: not a PNG or JPEG picture (it starts with bytes 6e 6f 74 20)"},
      {"gif", 0, 0, "gif.png: not a PNG or JPEG picture (it starts with bytes 47 49 46 38)"},
      {"wide", 0, 0, "wide.png: picture is 5000 x 10, over the 4096 x 4096 limit"},
      {"tall", 0, 0, "tall.jpg: picture is 10 x 5000, over the 4096 x 4096 limit"},
      {"broken", 0, 0, "broken.png: PNG colour type 5 does not exist"},
  };
  for (const Case& c : cases) {
    std::string errors[2];
    // The flag doubles as the index into errors: headless fills slot 0 and windowed slot 1.
    for (bool decode : {false, true}) {
      installResourceHooks(decode);
      // Without this the second pass could be given the first pass's texture, and its rgba check
      // would be about the wrong hooks.
      Resources::ClearCache();
      std::string& error = errors[decode];
      auto r = std::static_pointer_cast<Texture>(Resources::TryLoad(ResourceKind::Texture, c.name, &error));
      if (!*c.error) {
        ASSERT_TRUE(r) << c.name << (decode ? " windowed: " : " headless: ") << error;
        EXPECT_EQ(r->width, c.w) << c.name;
        EXPECT_EQ(r->height, c.h) << c.name;
        EXPECT_EQ(r->rgba.empty(), !decode) << c.name << ": headless reads no pixels";
      } else {
        EXPECT_EQ(r, nullptr) << c.name << (decode ? " windowed" : " headless");
        // Looks for the text anywhere in the message, since the file's folder may stand before its
        // name.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
      }
    }
    // Compares the full messages, path included; for a picture that loads, both must be equally
    // empty.
    EXPECT_EQ(errors[0], errors[1]) << c.name << ": the same words either way";
  }
}

}  // namespace
