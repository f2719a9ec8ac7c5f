#pragma once
// Glyph atlases baked with stb_truetype, one per (font file, pixel size), and
// text layout into quads (pixels, origin top left, y down).

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace engine {

/// One glyph quad: screen rectangle (pixels, y down) and its atlas uv rectangle.
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

/// A baked font at one pixel size. Pixels are one alpha byte each.
class FontAtlas {
 public:
  static constexpr int kFirstChar = 32;
  static constexpr int kCharCount = 224;  // U+0020 … U+00FF

  /// Bakes `file` at `pixelSize`; nullptr and *error when the file is not a usable font.
  static std::unique_ptr<FontAtlas> bake(const std::filesystem::path& file, float pixelSize,
                                         std::string* error);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  float pixelSize() const { return size_; }
  float lineHeight() const { return lineHeight_; }
  float ascent() const { return ascent_; }

  /// Width of one line (pixels).
  float lineWidth(std::string_view utf8Line) const;
  /// Appends the quads of one line whose baseline starts at (x, baselineY).
  void layoutLine(std::string_view utf8Line, float x, float baselineY, std::vector<GlyphQuad>& out) const;

  uint32_t textureId = 0;  ///< the renderer's texture of the atlas (0 = not uploaded)

 private:
  struct Glyph {
    float x0, y0, x1, y1;  // offsets from the pen (pixels)
    float u0, v0, u1, v1;
    float advance;
  };
  const Glyph& glyph(uint32_t codepoint) const;
  std::vector<Glyph> glyphs_;
  std::vector<uint8_t> pixels_;
  int width_ = 0, height_ = 0;
  float size_ = 0, lineHeight_ = 0, ascent_ = 0;
};

/// Splits UTF-8 text into lines at "\n".
std::vector<std::string_view> splitLines(std::string_view text);
/// Next code point of UTF-8 text at *pos (bad bytes read as '?').
uint32_t nextCodepoint(std::string_view s, size_t* pos);

/// Atlases by font file and size; the default font is DejaVu Sans.
class FontCache {
 public:
  /// The atlas for `file` (empty: the default font) at `pixelSize`, or nullptr (one warning per file).
  FontAtlas* get(const std::filesystem::path& file, int pixelSize);
  /// Every atlas baked so far.
  std::vector<FontAtlas*> atlases();
  /// The default font file.
  static std::filesystem::path defaultFontFile();

 private:
  std::map<std::pair<std::string, int>, std::unique_ptr<FontAtlas>> atlases_;
  std::map<std::string, bool> failed_;
};

}  // namespace engine
