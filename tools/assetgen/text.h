#pragma once
// Text drawn into pictures with stb_truetype (DejaVu Sans from fonts-dejavu-core).

#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"

namespace assetgen {

/// A TrueType font file held in memory.
class Font {
 public:
  /// Loads the file; false with *error set when it is missing or not a font.
  bool load(const std::string& path, std::string* error);
  /// Width of one line of text at `size` pixels (em height).
  float measure(std::string_view line, float size) const;
  /// Height of a capital letter at `size` pixels.
  float capHeight(float size) const;
  /// Coverage mask of one line with its baseline at (x, baseline).
  void render(Mask& m, std::string_view line, float size, float x, float baseline) const;

 private:
  std::vector<unsigned char> data_;
  std::vector<char> info_;  // stbtt_fontinfo, kept opaque so callers need not include stb
};

/// How a block of text is placed and styled.
struct TextStyle {
  float size = 32;                ///< em height in pixels
  Rgba color{1, 1, 1, 1};         ///< fill colour
  float maxWidth = 0;             ///< shrink the size until every line fits (0: no limit)
  float outline = 0;              ///< outline width in pixels (0: none)
  Rgba outlineColor{0, 0, 0, 1};  ///< outline colour
  float shadow = 0;               ///< soft drop shadow distance in pixels (0: none)
  Rgba shadowColor{0, 0, 0, 0.5f};
  float lineGap = 1.25f;  ///< line advance as a multiple of the size
  enum Align { Left, Center, Right } align = Center;
};

/// Draws text (lines split at '\n') with its block centred vertically on cy;
/// x is the left edge, the centre or the right edge as the style says.
void drawText(Image& img, const Font& font, std::string_view text, float x, float cy, TextStyle style);

}  // namespace assetgen
