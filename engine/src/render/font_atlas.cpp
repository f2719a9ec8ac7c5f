/*
 * Bakes a TrueType font at one pixel size into a single-channel square atlas and lays out UTF-8
 * text from it. FontCache::get() picks the file and size and bakes an atlas on first use; the
 * atlas then measures and places lines through the same decoder and glyph lookup, so widths and
 * drawn quads agree. Positions run with y downwards from the baseline.
 */
#include "render/font_atlas.h"

#include <algorithm>

#include "core/text_file.h"
#include "engine/debug.h"
#include "engine/resources.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

// The views point into `text`, which must outlive them. Empty text gives one empty line, and a
// trailing newline gives an empty last line.
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  return lines;
}

// Decodes one UTF-8 character and moves `pos` past it; `pos` must lie inside the string. A bad or
// cut-off sequence yields '?' and advances one byte, so callers' loops always end.
uint32_t nextCodepoint(std::string_view s, size_t* pos) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  uint8_t b = byte(*pos);
  // The lead byte's top bits tell how many bytes follow; -1 marks a byte that cannot start a
  // character.
  int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
  if (extra < 0 || *pos + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
    ++*pos;
    return '?';
  }
  // Keeps the lead byte's payload bits. For C3 A9: C3 & 1F = 3, then (3 << 6) | 29 = E9, the
  // letter é.
  uint32_t cp = extra == 0 ? b : (b & (0x3f >> extra));
  for (int k = 1; k <= extra; ++k) {
    uint8_t c = byte(*pos + static_cast<size_t>(k));
    if ((c & 0xc0) != 0x80) {
      ++*pos;
      return '?';
    }
    cp = (cp << 6) | (c & 0x3f);
  }
  *pos += 1 + static_cast<size_t>(extra);
  return cp;
}

std::unique_ptr<FontAtlas> FontAtlas::bake(const std::filesystem::path& file, float pixelSize,
                                           std::string* error) {
  constexpr size_t kMaxFontBytes = 64u << 20;
  auto read = readTextFile(file, kMaxFontBytes);
  if (!read) {
    if (error) *error = "cannot read font: " + read.error();
    return nullptr;
  }
  // `info` points into these bytes, so they must stay alive until the metrics are read below.
  const std::string& bytes = read.value();
  const auto* ttf = reinterpret_cast<const unsigned char*>(bytes.data());
  stbtt_fontinfo info;
  if (bytes.empty() || !stbtt_InitFont(&info, ttf, stbtt_GetFontOffsetForIndex(ttf, 0))) {
    if (error) *error = file.string() + " is not a TrueType font";
    return nullptr;
  }
  auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
  atlas->size_ = pixelSize;
  // Room for every glyph at this size, in a power-of-two square.
  int side = 256;
  while (side < 4096 &&
         static_cast<float>(side) * static_cast<float>(side) < pixelSize * pixelSize * kCharCount * 1.3f)
    side *= 2;
  std::vector<stbtt_packedchar> packed(kCharCount);
  // The side above is only an estimate; when packing fails, the square doubles and packing starts
  // over on cleared pixels, up to 4096.
  for (;;) {
    atlas->pixels_.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, atlas->pixels_.data(), side, side, 0, 1, nullptr)) {
      if (error) *error = "cannot pack font " + file.string();
      return nullptr;
    }
    // Small text gets twice the horizontal resolution, which keeps it smoother at fractional
    // positions.
    stbtt_PackSetOversampling(&pc, pixelSize < 40 ? 2 : 1, 1);
    bool ok = stbtt_PackFontRange(&pc, ttf, 0, pixelSize, kFirstChar, kCharCount, packed.data());
    stbtt_PackEnd(&pc);
    if (ok) break;
    if (side >= 4096) {
      if (error) *error = "font " + file.string() + " does not fit an atlas at this size";
      return nullptr;
    }
    side *= 2;
  }
  atlas->width_ = atlas->height_ = side;
  float scale = stbtt_ScaleForPixelHeight(&info, pixelSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  atlas->ascent_ = static_cast<float>(ascent) * scale;
  // stb gives descent as a negative number, so subtracting it adds the part below the baseline.
  atlas->lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
  atlas->glyphs_.resize(kCharCount);
  for (int i = 0; i < kCharCount; ++i) {
    stbtt_aligned_quad q;
    float x = 0, y = 0;
    // Starting from x = 0, the call leaves the glyph's advance in x, and the quad is relative to
    // the pen.
    stbtt_GetPackedQuad(packed.data(), side, side, i, &x, &y, &q, 0);
    atlas->glyphs_[static_cast<size_t>(i)] = {q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, x};
  }
  return atlas;
}

const FontAtlas::Glyph& FontAtlas::glyph(uint32_t cp) const {
  // Characters outside the baked range are drawn as '?'.
  if (cp < kFirstChar || cp >= kFirstChar + kCharCount) cp = '?';
  return glyphs_[cp - kFirstChar];
}

float FontAtlas::lineWidth(std::string_view line) const {
  float w = 0;
  for (size_t i = 0; i < line.size();) w += glyph(nextCodepoint(line, &i)).advance;
  return w;
}

void FontAtlas::layoutLine(std::string_view line, float x, float baselineY,
                           std::vector<GlyphQuad>& out) const {
  for (size_t i = 0; i < line.size();) {
    const Glyph& g = glyph(nextCodepoint(line, &i));
    // Glyphs without area, such as the space, move the pen but add no quad.
    if (g.x1 > g.x0)
      out.push_back({x + g.x0, baselineY + g.y0, x + g.x1, baselineY + g.y1, g.u0, g.v0, g.u1, g.v1});
    x += g.advance;
  }
}

std::filesystem::path FontCache::defaultFontFile() {
  static const std::filesystem::path candidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      Resources::assetDir() / "fonts" / "DejaVuSans.ttf",
  };
  for (auto& p : candidates)
    if (std::filesystem::exists(p)) return p;
  // With no font found, the first path is returned, so that baking fails with a message naming it.
  return candidates[0];
}

// The cache owns the returned atlas. Null means that the default font could not be baked either.
FontAtlas* FontCache::get(const std::filesystem::path& requested, int pixelSize) {
  std::filesystem::path file = requested;
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (file.empty() || (ext != ".ttf" && ext != ".otf")) file = defaultFontFile();
  // Clamped before the key is built, so sizes 200 and 160 share one atlas.
  pixelSize = std::clamp(pixelSize, 6, 160);
  auto key = std::make_pair(file.string(), pixelSize);
  if (auto it = atlases_.find(key); it != atlases_.end()) return it->second.get();
  // Failures are kept by path, without the size, so a bad file is neither read nor warned about
  // again. The retry passes an empty path, which cannot retry further, so the recursion ends.
  if (failed_.count(key.first)) return requested.empty() ? nullptr : get({}, pixelSize);
  std::string error;
  auto atlas = FontAtlas::bake(file, static_cast<float>(pixelSize), &error);
  if (!atlas) {
    failed_[key.first] = true;
    Debug::LogWarning("font: " + error +
                      (requested.empty() ? "; text is not drawn" : "; using the default font"));
    return requested.empty() ? nullptr : get({}, pixelSize);
  }
  return (atlases_[key] = std::move(atlas)).get();
}

std::vector<FontAtlas*> FontCache::atlases() {
  std::vector<FontAtlas*> out;
  for (auto& [k, a] : atlases_) out.push_back(a.get());
  return out;
}

}  // namespace engine
