// The generated pictures, sounds and font map: every listed file exists and is what
// the list says, and every resource the game code loads by name is in the list.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

// A private copy of the decoder: static, so it cannot clash with the engine's.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace fs = std::filesystem;

namespace {

// Checks the generated assets on disk against their JSON lists, and those lists against names
// fixed in the tests. The readers at the top do not throw on a missing or malformed file: they
// give back empty bytes or a value that is not an object, and each test asserts on that before
// going further. Pictures are proved by decoding them, sounds by checkWav, which also fills the
// WavInfo compared with the list. The first test tries checkWav on a WAV built in memory by
// sampleWav, so its results do not depend on any asset. The tests share only constant paths and
// can run in any order.
const fs::path kRepo = fs::path(STUNTBIKE_TEST_DIR) / "..";
const fs::path kAssets = kRepo / "assets";

// A file that cannot be opened gives an empty vector, because the failed stream's iterator already
// equals the end iterator. Callers therefore treat empty bytes as a missing file.
std::vector<uint8_t> readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A missing file gives null and malformed text gives a discarded value. Neither is an object, so
// one is_object() check in the caller covers both.
nlohmann::json readJson(const fs::path& p) {
  std::ifstream in(p);
  if (!in) return nullptr;
  return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// Builds the value byte by byte, so neither host byte order nor alignment matters: 22 56 00 00
// (hex) gives 0x5622, which is 22050. The top byte is widened before its shift because a value of
// 128 or more shifted by 24 does not fit a signed int.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Filled step by step by checkWav: the format fields when it reads the fmt chunk, seconds only
// when the whole check succeeds. After a failure the struct may be partly filled.
struct WavInfo {
  int rate = 0, channels = 0, bits = 0;
  double seconds = 0;
};

// Empty string when the bytes are a well-formed 16-bit PCM WAV; otherwise what is wrong.
std::string checkWav(const std::vector<uint8_t>& b, WavInfo* info) {
  // 44 bytes is the 12-byte RIFF header, a 24-byte fmt chunk and the 8-byte data chunk header. The
  // check also keeps the fixed-offset reads below inside the buffer.
  if (b.size() < 44) return "shorter than a WAV header";
  if (std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return "not RIFF/WAVE";
  // The RIFF size leaves out its own tag and size field, hence the 8. For sampleWav the file has
  // 44144 bytes and the field says 44136.
  if (le32(b.data() + 4) != b.size() - 8) return "RIFF size does not match the file size";
  size_t pos = 12;
  bool haveFmt = false;
  // Visits the chunks in file order, so unknown chunks before the data are stepped over. Each turn
  // needs a full 8-byte chunk header.
  while (pos + 8 <= b.size()) {
    uint32_t size = le32(b.data() + pos + 4);
    const uint8_t* body = b.data() + pos + 8;
    // Must come before any read through body, since the size is taken from the file itself.
    if (pos + 8 + size > b.size()) return "chunk runs past the end of the file";
    if (std::memcmp(b.data() + pos, "fmt ", 4) == 0) {
      // The reads below reach up to body + 15, so 16 bytes are the least that will do.
      if (size < 16) return "fmt chunk too short";
      if (le16(body) != 1) return "not PCM";
      info->channels = le16(body + 2);
      info->rate = int(le32(body + 4));
      info->bits = le16(body + 14);
      if (info->bits != 16) return "not 16-bit";
      if (info->channels < 1 || info->channels > 2) return "channel count out of range";
      if (info->rate != 22050 && info->rate != 44100) return "rate is neither 22050 nor 44100 Hz";
      // A frame is one 16-bit sample for each channel: 2 bytes in mono, 4 in stereo.
      if (le16(body + 12) != info->channels * 2) return "block align disagrees with the format";
      if (le32(body + 8) != uint32_t(info->rate * info->channels * 2))
        return "byte rate disagrees with the format";
      haveFmt = true;
    } else if (std::memcmp(b.data() + pos, "data", 4) == 0) {
      // The frame size comes from the fmt chunk. Without it the channel count could still be 0 and
      // the remainder below would divide by zero.
      if (!haveFmt) return "data before fmt";
      if (size % (info->channels * 2) != 0) return "data is not whole frames";
      // Bytes divided by bytes per second: 44100 / (22050 * 1 * 2) is 1.0 for sampleWav.
      info->seconds = double(size) / (info->rate * info->channels * 2);
      return "";
    }
    // RIFF pads chunks of odd length with one byte that the size does not count, so a size of 5
    // moves on by 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);
  }
  return "no data chunk";
}

// A valid one-second mono 22050 Hz file, for the checker's own cases.
std::vector<uint8_t> sampleWav() {
  std::vector<uint8_t> b;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto put16 = [&](uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  uint32_t data = 22050 * 2;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The 36 counts what follows the RIFF size apart from the samples: 4 for WAVE, 24 for the fmt
  // chunk and 8 for the data chunk header.
  put32(36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  // In order: chunk size, format, channels, rate, byte rate, block align, bits. checkWav reads
  // them back at these places, and the byte offsets in the fault cases count on this layout.
  put32(16), put16(1), put16(1), put32(22050), put32(44100), put16(2), put16(16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  put32(data);
  b.resize(b.size() + data, 0);
  return b;
}

}  // namespace

TEST(AssetsManifest, WavCheckerAcceptsGoodAndNamesEachFault) {
  WavInfo info;
  ASSERT_EQ(checkWav(sampleWav(), &info), "");
  EXPECT_EQ(info.rate, 22050);
  EXPECT_DOUBLE_EQ(info.seconds, 1.0);

  struct Case {
    const char* what;
    size_t offset;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  // Each case breaks one field of a valid file and must get past every earlier check to reach its
  // own message. The odd rate is 0x2b11, or 11025, and the overlong data size is 65535 where only
  // 44100 bytes follow.
  const Case cases[] = {
      {"bad magic", 8, {'W', 'A', 'V', 'X'}, "not RIFF/WAVE"},
      {"float format", 20, {3, 0}, "not PCM"},
      {"8-bit", 34, {8, 0}, "not 16-bit"},
      {"odd rate", 24, {0x11, 0x2b, 0, 0}, "rate is neither 22050 nor 44100 Hz"},
      {"wrong block align", 32, {4, 0}, "block align disagrees with the format"},
      {"data too long", 40, {0xff, 0xff, 0, 0}, "chunk runs past the end of the file"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> b = sampleWav();
    // Overwrites in place, so the length stays right and the RIFF size check still passes.
    std::copy(c.bytes.begin(), c.bytes.end(), b.begin() + long(c.offset));
    EXPECT_EQ(checkWav(b, &info), c.error) << c.what;
  }
  std::vector<uint8_t> truncated = sampleWav();
  truncated.resize(truncated.size() - 100);
  EXPECT_EQ(checkWav(truncated, &info), "RIFF size does not match the file size");
}

TEST(AssetsManifest, EveryListedPictureDecodesAtItsListedSize) {
  nlohmann::json m = readJson(kAssets / "textures" / "manifest.json");
  // The is_object() test has to come first, because indexing a discarded value by key throws. A
  // missing key reads as null, which is not an array.
  ASSERT_TRUE(m.is_object() && m["textures"].is_array())
      << "assets/textures/manifest.json missing or malformed";
  ASSERT_FALSE(m["textures"].empty());
  std::set<std::string> names;
  for (const auto& t : m["textures"]) {
    std::string name = t.value("name", "");
    ASSERT_FALSE(name.empty()) << "texture entry without a name";
    EXPECT_TRUE(names.insert(name).second) << name << ": listed twice";
    fs::path file = kAssets / "textures" / (name + ".png");
    std::vector<uint8_t> bytes = readBytes(file);
    ASSERT_FALSE(bytes.empty()) << file << ": missing";
    int w = 0, h = 0, comp = 0;
    // The final 4 asks for RGBA pixels, but comp still reports the channel count stored in the
    // file, which is what the check below needs.
    unsigned char* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &comp, 4);
    ASSERT_NE(px, nullptr) << file << ": does not decode (" << stbi_failure_reason() << ")";
    stbi_image_free(px);
    // The default of -1 can never equal a decoded size, so an entry without a width or height
    // fails.
    EXPECT_EQ(w, t.value("width", -1)) << name << ": width";
    EXPECT_EQ(h, t.value("height", -1)) << name << ": height";
    EXPECT_TRUE(comp == 3 || comp == 4) << name << ": " << comp << " channels";
  }
}

TEST(AssetsManifest, PicturesLoadedByNameAtRunTimeExist) {
  nlohmann::json m = readJson(kAssets / "textures" / "manifest.json");
  ASSERT_TRUE(m.is_object()) << "assets/textures/manifest.json missing or malformed";
  std::set<std::string> listed;
  for (const auto& t : m["textures"]) listed.insert(t.value("name", ""));
  std::vector<std::string> required = {"bg",
                                       "commonbg",
                                       "upgradebg",
                                       "Details/SHARE ON FB UNLK",
                                       "Details/5th LEVEL UNLOCk",
                                       "Details/7th LEVEL UNLOCk",
                                       "Details/8th LEVEL UNLOCk",
                                       "Details/9th LEVEL UNLOCk",
                                       "Details/11th LEVEL UNLOCk",
                                       "Details/13thLEVEL UNLOCK"};
  for (int k = 1; k <= 5; ++k) required.push_back("Dots/dot" + std::to_string(k));
  for (int k = 1; k <= 8; ++k) required.push_back("Details/BD0" + std::to_string(k));
  // The two names for one level number differ in form: for 2 they are LEVELS/LOCK2 and LEVELS/02,
  // for 12 LEVELS/LOCK12 and LEVELS/12.
  for (int n = 2; n <= 15; ++n) {
    required.push_back("LEVELS/LOCK" + std::to_string(n));
    required.push_back(std::string("LEVELS/") + (n < 10 ? "0" : "") + std::to_string(n));
  }
  for (const std::string& name : required) {
    EXPECT_TRUE(listed.count(name)) << name << ": not in the manifest";
    EXPECT_TRUE(fs::is_regular_file(kAssets / "textures" / (name + ".png"))) << name << ": no file";
  }
}

TEST(AssetsManifest, EveryListedSoundIsValidPcmOfItsListedLength) {
  nlohmann::json m = readJson(kAssets / "sounds" / "manifest.json");
  ASSERT_TRUE(m.is_object() && m["sounds"].is_array()) << "assets/sounds/manifest.json missing or malformed";
  std::set<std::string> names;
  for (const auto& s : m["sounds"]) {
    std::string name = s.value("name", "");
    names.insert(name);
    fs::path file = kAssets / "sounds" / (name + ".wav");
    std::vector<uint8_t> bytes = readBytes(file);
    ASSERT_FALSE(bytes.empty()) << file << ": missing";
    WavInfo info;
    EXPECT_EQ(checkWav(bytes, &info), "") << file;
    EXPECT_EQ(info.rate, s.value("rate", -1)) << name;
    EXPECT_EQ(info.channels, s.value("channels", -1)) << name;
    EXPECT_NEAR(info.seconds, s.value("seconds", -1.0), 0.001) << name;
    if (s.value("loop", false)) {
      EXPECT_GE(info.seconds, 0.5) << name << ": too short to loop smoothly";
    }
  }
  // This loop also catches an empty sound list, which would pass the loop above without a single
  // check.
  for (const char* needed : {"music/level", "music/menu", "sfx/engine", "sfx/click", "sfx/fail",
                             "sfx/complete", "sfx/star", "sfx/crash"})
    EXPECT_TRUE(names.count(needed)) << needed << ": not in the sound list";
}

TEST(AssetsManifest, FontMapPointsAtInstalledDejaVuFiles) {
  nlohmann::json m = readJson(kAssets / "fonts" / "fonts.json");
  ASSERT_TRUE(m.is_object()) << "assets/fonts/fonts.json missing or malformed";
  for (const char* name : {"default", "bold", "timer"}) EXPECT_TRUE(m.contains(name)) << name;
  for (auto& [name, path] : m.items()) {
    ASSERT_TRUE(path.is_string()) << name;
    std::string p = path.get<std::string>();
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(p.rfind("/usr/share/fonts/truetype/dejavu/", 0), 0u) << name << ": " << p;
    std::vector<uint8_t> head = readBytes(p);
    ASSERT_GE(head.size(), 4u) << name << ": " << p << " missing (install fonts-dejavu-core)";
    // A TrueType file starts with the bytes 00 01 00 00, which le32 reads as 0x00000100.
    EXPECT_EQ(le32(head.data()), 0x00000100u) << name << ": " << p << " is not a TrueType file";
  }
  // Fonts come from the system package, never from the repository.
  for (const auto& e : fs::recursive_directory_iterator(kAssets))
    EXPECT_NE(e.path().extension(), ".ttf") << e.path();
}

TEST(AssetsManifest, ResourceListDocumentsEveryNameAndAssetsStaySmall) {
  std::vector<uint8_t> doc = readBytes(kRepo / "docs" / "resources.md");
  ASSERT_FALSE(doc.empty()) << "docs/resources.md missing";
  std::string text(doc.begin(), doc.end());
  uintmax_t total = 0;
  // Each word serves as folder name and as JSON key, and also picks the file extension.
  for (const char* list : {"textures", "sounds"}) {
    nlohmann::json m = readJson(kAssets / list / "manifest.json");
    ASSERT_TRUE(m.is_object()) << list;
    for (const auto& e : m[list]) {
      std::string name = e.value("name", "");
      // The backticks are part of the search, so `commonbg` in the document does not count as an
      // entry for `bg`.
      EXPECT_NE(text.find("`" + name + "`"), std::string::npos) << name << ": not in docs/resources.md";
      std::error_code ec;
      total +=
          fs::file_size(kAssets / list / (name + (std::string(list) == "textures" ? ".png" : ".wav")), ec);
    }
  }
  EXPECT_LT(total, uintmax_t(15) * 1024 * 1024) << "generated pictures and sounds exceed 15 MB";
}
