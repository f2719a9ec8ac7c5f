// Text layout and rasterising with stb_truetype.

#include "text.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "stb_truetype.h"

namespace assetgen {

namespace {

// Loads a TrueType font and draws UTF-8 text into images through coverage masks. Font::load must
// succeed first: it keeps the file bytes in data_ and stb's font record in info_, which measure,
// capHeight and render read back through this cast. drawText ties them together, splitting the
// text into lines, fitting and placing them, rendering them into one mask and painting shadow,
// outline and fill from it.
const stbtt_fontinfo* infoOf(const std::vector<char>& raw) {
  return reinterpret_cast<const stbtt_fontinfo*>(raw.data());
}

// Decodes one UTF-8 code point (enough for the labels we draw: ASCII, ×, arrows).
uint32_t nextCodepoint(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = (c >= 0xf0) ? 3 : (c >= 0xe0) ? 2 : 1;
  // Masks off the length bits of the lead byte. For × (C3 97), extra is 1: C3 & 1F = 3, then 3 <<
  // 6 | 17 hex = D7.
  uint32_t cp = c & (0x3f >> extra);
  // The size check stops a sequence cut short at the end of the string from reading past it.
  for (int k = 0; k < extra && i < s.size(); ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
  return cp;
}

std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // Running to i == size emits the last line as well, so empty text yields one empty line and
  // drawText can subtract 1 from the count.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return lines;
}

}  // namespace

bool Font::load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot open font (install fonts-dejavu-core)";
    return false;
  }
  data_.assign(std::istreambuf_iterator<char>(in), {});
  info_.assign(sizeof(stbtt_fontinfo), 0);
  auto* info = reinterpret_cast<stbtt_fontinfo*>(info_.data());
  // stb keeps a pointer into data_ instead of copying it, so those bytes must stay in place while
  // info_ is used.
  if (data_.empty() || !stbtt_InitFont(info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
    *error = path + ": not a TrueType font";
    return false;
  }
  return true;
}

float Font::measure(std::string_view line, float size) const {
  const stbtt_fontinfo* info = infoOf(info_);
  float scale = stbtt_ScaleForPixelHeight(info, size);
  float w = 0;
  uint32_t prev = 0;
  for (size_t i = 0; i < line.size();) {
    uint32_t cp = nextCodepoint(line, i);
    int adv, lsb;
    stbtt_GetCodepointHMetrics(info, int(cp), &adv, &lsb);
    // Kerning and advance must add up as in render, or centred and right-aligned text shifts.
    if (prev) w += float(stbtt_GetCodepointKernAdvance(info, int(prev), int(cp))) * scale;
    w += float(adv) * scale;
    prev = cp;
  }
  return w;
}

float Font::capHeight(float size) const {
  const stbtt_fontinfo* info = infoOf(info_);
  int x0, y0, x1, y1;
  stbtt_GetCodepointBox(info, 'H', &x0, &y0, &x1, &y1);
  return float(y1) * stbtt_ScaleForPixelHeight(info, size);
}

void Font::render(Mask& m, std::string_view line, float size, float x, float baseline) const {
  const stbtt_fontinfo* info = infoOf(info_);
  float scale = stbtt_ScaleForPixelHeight(info, size);
  float pen = x;
  uint32_t prev = 0;
  for (size_t i = 0; i < line.size();) {
    uint32_t cp = nextCodepoint(line, i);
    if (prev) pen += float(stbtt_GetCodepointKernAdvance(info, int(prev), int(cp))) * scale;
    int adv, lsb;
    stbtt_GetCodepointHMetrics(info, int(cp), &adv, &lsb);
    // The fractional position goes to the rasteriser and the whole part to the pixel offset: pen
    // 10.75 draws at column 10 shifted by 0.75, which keeps spacing even.
    float fx = pen - std::floor(pen), fy = baseline - std::floor(baseline);
    int gw, gh, xoff, yoff;
    unsigned char* bmp =
        stbtt_GetCodepointBitmapSubpixel(info, scale, scale, fx, fy, int(cp), &gw, &gh, &xoff, &yoff);
    int ox = int(std::floor(pen)) + xoff, oy = int(std::floor(baseline)) + yoff;
    for (int gy = 0; gy < gh; ++gy)
      for (int gx = 0; gx < gw; ++gx) {
        int px = ox + gx, py = oy + gy;
        if (px < 0 || py < 0 || px >= m.w || py >= m.h) continue;
        float& dst = m.v[size_t(py) * m.w + px];
        // Adds and caps at 1, so touching glyphs do not erase each other's edges.
        dst = std::min(1.0f, dst + float(bmp[gy * gw + gx]) / 255.0f);
      }
    stbtt_FreeBitmap(bmp, nullptr);
    pen += float(adv) * scale;
    prev = cp;
  }
}

void drawText(Image& img, const Font& font, std::string_view text, float x, float cy, TextStyle style) {
  std::vector<std::string_view> lines = splitLines(text);
  if (style.maxWidth > 0) {
    float widest = 0;
    for (auto l : lines) widest = std::max(widest, font.measure(l, style.size));
    // Width scales with size: 300 px at size 40 with a limit of 240 gives size 32. Cap height and
    // line advance are computed afterwards so they shrink too.
    if (widest > style.maxWidth) style.size *= style.maxWidth / widest;
  }
  float cap = font.capHeight(style.size);
  float advance = style.size * style.lineGap;
  float blockHeight = cap + advance * float(lines.size() - 1);
  // Centres the block on cy by capital height. With cap 20, advance 40, two lines and cy 100, the
  // baselines are 90 and 130, covering 70 to 130.
  float baseline = cy - blockHeight * 0.5f + cap;
  Mask m(img.width(), img.height());
  for (auto l : lines) {
    float w = font.measure(l, style.size);
    float left = style.align == TextStyle::Left ? x : style.align == TextStyle::Center ? x - w * 0.5f : x - w;
    font.render(m, l, style.size, left, baseline);
    baseline += advance;
  }
  if (style.shadow > 0) {
    // The shadow is cast by the outlined shape when there is an outline. Painting runs back to
    // front: shadow, outline, fill.
    Mask base = style.outline > 0 ? dilate(m, style.outline) : m;
    img.shadow(base, style.shadow, 0, int(std::lround(style.shadow)), style.shadowColor);
  }
  if (style.outline > 0) img.fill(dilate(m, style.outline), style.outlineColor);
  img.fill(m, style.color);
}

}  // namespace assetgen
