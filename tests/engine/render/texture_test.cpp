// Pictures become textures of their own size; bytes that do not decode, or a
// picture over 4096 × 4096, give an error and no texture. Textures are found by
// resource name; a missing one gives one warning naming it and no texture.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/engine_fixture.h"
#include "engine/picture_decode.h"
#include "engine/resources.h"
#include "render/resource_hooks.h"
#include "render/screenshot.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

using namespace engine;

// Fills a w × h picture with one opaque colour and returns it as PNG or, when asked, JPEG bytes,
// all in memory. With a single colour every pixel is known beforehand, so a test can check
// whichever one it likes.
std::vector<uint8_t> encode(int w, int h, bool jpeg = false) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < px.size(); i += 4) px[i] = 200, px[i + 1] = 10, px[i + 2] = 30, px[i + 3] = 255;
  std::vector<uint8_t> out;
  // The lambda captures nothing, so that it converts to the plain function pointer stb takes; the
  // output vector travels through ctx instead. It appends, since the writer may hand over its
  // output in several pieces.
  auto sink = [](void* ctx, void* data, int n) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + n);
  };
  if (jpeg)
    stbi_write_jpg_to_func(sink, &out, w, h, 4, px.data(), 90);
  else
    stbi_write_png_to_func(sink, &out, w, h, 4, px.data(), w * 4);
  return out;
}

TEST(TextureFromBytes, DecodesPngAndJpegAtTheirOwnSize) {
  for (bool jpeg : {false, true}) {
    auto bytes = encode(37, 21, jpeg);
    std::string error;
    auto tex = TextureFromBytes(bytes.data(), bytes.size(), "icon", &error);
    ASSERT_TRUE(tex) << error;
    EXPECT_EQ(tex->width, 37);
    EXPECT_EQ(tex->height, 21);
    EXPECT_EQ(tex->name, "icon");
    // Four bytes a pixel for both formats, although JPEG stores no alpha: 37 × 21 × 4 = 3108.
    ASSERT_EQ(tex->rgba.size(), 37u * 21u * 4u);
    // PNG is lossless and must match exactly; JPEG at quality 90 may shift the red value a little,
    // so 192 to 208 passes.
    EXPECT_NEAR(tex->rgba[0], 200, jpeg ? 8 : 0);
    EXPECT_EQ(tex->rgba[3], 255);
  }
}

TEST(TextureFromBytes, RejectsBadAndOversizedPictures) {
  auto png = encode(8, 8);
  // The first half still carries the PNG signature, so it is recognised as a PNG and must fail
  // later, in decoding. That is why its reason differs from the HTML page's.
  auto truncated = std::vector<uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  auto html = std::string("<html><body>404 not found</body></html>");
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  std::vector<Case> cases = {
      {"html error page", {html.begin(), html.end()}, "not a PNG or JPEG"},
      {"truncated png", truncated, "does not decode"},
      {"empty", {}, "no picture data"},
      {"too wide", encode(4097, 1), "over the 4096 x 4096 limit"},
      {"too tall", encode(1, 4097), "over the 4096 x 4096 limit"},
  };
  for (auto& c : cases) {
    std::string error;
    // The empty case passes size 0 and a data pointer that may be null.
    EXPECT_EQ(TextureFromBytes(c.bytes.data(), c.bytes.size(), "x", &error), nullptr) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  std::string error;
  // The limit is inclusive and counts for each side: 4096 × 1 is accepted, while 4097 × 1 above is
  // refused although it has few pixels.
  auto edge = encode(4096, 1);
  EXPECT_NE(TextureFromBytes(edge.data(), edge.size(), "edge", &error), nullptr) << error;
}

class TextureLookupTest : public enginetest::EngineFixture {
 protected:
  void configure(EngineOptions& o) override {
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    dir = std::filesystem::temp_directory_path() / ("stuntbike-tex-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "textures" / "Details");
    auto png = encode(12, 6);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement.
    std::ofstream(dir / "textures" / "Details" / "SHARE ON FB UNLK.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
    for (const char* name : {"old", "shared", "held"})
      std::ofstream(dir / "textures" / (std::string(name) + ".png"), std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()), static_cast<long>(png.size()));
    std::ofstream(dir / "textures" / "broken.png") << "not a picture";
    o.assetDir = dir;
  }
  void TearDown() override {
    // A test may have left the decoding hooks installed; this puts the size-only ones back for
    // whatever runs next. The folder goes last, after the engine has been torn down.
    installResourceHooks(false);
    EngineFixture::TearDown();
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

TEST_F(TextureLookupTest, FindsByNameWithFoldersAndSpacesAndWarnsOnceForAMissingName) {
  for (bool decode : {false, true}) {
    installResourceHooks(decode);
    // Without this the second pass could get the first pass's texture from the cache, which has a
    // size but no pixels.
    Resources::ClearCache();
    auto tex = Resources::LoadTexture("Details/SHARE ON FB UNLK");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width, 12);
    EXPECT_EQ(tex->height, 6);
    EXPECT_EQ(tex->rgba.empty(), !decode);  // headless keeps only the size
  }
  Debug::ClearLog();
  EXPECT_EQ(Resources::LoadTexture("menu/no such picture"), nullptr);
  EXPECT_EQ(Resources::LoadTexture("menu/no such picture"), nullptr);
  // Two lookups, one line: the second miss of the same name stays silent.
  ASSERT_EQ(Debug::Lines().size(), 1u);
  EXPECT_TRUE(Debug::Lines()[0].warning);
  EXPECT_NE(Debug::Lines()[0].text.find("menu/no such picture"), std::string::npos);
}

TEST_F(TextureLookupTest, APictureThatDoesNotDecodeIsMissingWithTheReason) {
  installResourceHooks(true);
  Debug::ClearLog();
  EXPECT_EQ(Resources::LoadTexture("broken"), nullptr);
  // The log names the file with its extension, though the lookup asked for "broken". The message
  // checks for an empty log first, because Lines()[0] needs at least one line.
  EXPECT_TRUE(Debug::Contains("broken.png")) << (Debug::Lines().empty() ? "" : Debug::Lines()[0].text);
}

// A scene load lets go of the last scene's pictures that nothing holds any more (the renderer then
// deletes their driver copies), and keeps those the new scene shares or a script still holds.
TEST_F(TextureLookupTest, ASceneLoadReleasesOnlyWhatNothingHolds) {
  installResourceHooks(false);
  // The texture name goes into the JSON unescaped, so it must hold no quotes or backslashes.
  auto image = [](const char* texture) {
    return std::string(R"({"name": "i", "components": [{"type": "ScreenImage", "texture": ")") + texture +
           R"(", "pixelInset": [0, 0, 10, 10]}]})";
  };
  loadScene(R"({"objects": [)" + image("old") + "," + image("shared") + "]}", "first");
  // Weak pointers watch the textures without keeping them alive; the shared pointer LoadTexture
  // returns here is gone at the end of the statement. "held" below keeps a strong one, in the role
  // of a script.
  std::weak_ptr<Texture> old = Resources::LoadTexture("old");
  std::weak_ptr<Texture> shared = Resources::LoadTexture("shared");
  std::shared_ptr<Texture> held = Resources::LoadTexture("held");
  // Shows that "old" is alive before the second load, so its expiry afterwards is that load's
  // doing.
  ASSERT_FALSE(old.expired());

  loadScene(R"({"objects": [)" + image("shared") + "]}", "second");
  EXPECT_TRUE(old.expired());
  EXPECT_EQ(Resources::LoadTexture("shared"), shared.lock());  // found in the cache, not read again
  EXPECT_EQ(Resources::LoadTexture("held"), held);
  EXPECT_NE(Resources::LoadTexture("old"), nullptr);  // read again when asked for
}

TEST(ScreenshotPng, WritesAPictureThatReadsBack) {
  auto file =
      std::filesystem::temp_directory_path() / ("stuntbike-shot-" + std::to_string(::getpid()) + ".png");
  std::vector<uint8_t> px(4 * 3 * 4, 0);
  // Sets red and alpha of the first pixel; the other eleven stay transparent black.
  px[0] = 255, px[3] = 255;  // top-left red
  std::string error;
  ASSERT_TRUE(writePng(file, 4, 3, px, &error)) << error;
  std::ifstream in(file, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto tex = TextureFromBytes(bytes.data(), bytes.size(), "shot", &error);
  ASSERT_TRUE(tex) << error;
  EXPECT_EQ(tex->width, 4);
  EXPECT_EQ(tex->rgba[0], 255);
  EXPECT_FALSE(writePng("/nonexistent-dir/x.png", 4, 3, px, &error));
  // 5 × 3 pixels need 60 bytes, but px holds 48.
  EXPECT_FALSE(writePng(file, 5, 3, px, &error));  // size and pixels disagree
  std::filesystem::remove(file);
}

}  // namespace
