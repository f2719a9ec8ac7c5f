#include "render/mip_chain.h"

#include <algorithm>

namespace engine {

std::vector<uint8_t> halveRgba(const uint8_t* rgba, int w, int h, int* outW, int* outH) {
  const int dw = std::max(1, w / 2), dh = std::max(1, h / 2);
  std::vector<uint8_t> out(static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4);
  // Each destination texel covers source columns [x0, x1) and rows [y0, y1): two of each, three at an
  // odd side's last texel, one where the side is already 1.
  auto span = [](int i, int src, int dst, int* lo, int* hi) {
    *lo = src == 1 ? 0 : 2 * i;
    *hi = src == 1 ? 1 : (i == dst - 1 ? src : 2 * i + 2);
  };
  // Even sides, the usual case: every texel covers exactly 2 × 2.
  const bool evenW = w % 2 == 0 && w > 1, evenH = h % 2 == 0 && h > 1;
  if (evenW && evenH) {
    const size_t stride = static_cast<size_t>(w) * 4;
    for (int y = 0; y < dh; ++y) {
      const uint8_t* a = rgba + static_cast<size_t>(2 * y) * stride;
      const uint8_t* b = a + stride;
      uint8_t* o = &out[static_cast<size_t>(y) * static_cast<size_t>(dw) * 4];
      for (int x = 0; x < dw; ++x, a += 8, b += 8, o += 4)
        for (int c = 0; c < 4; ++c) o[c] = static_cast<uint8_t>((a[c] + a[c + 4] + b[c] + b[c + 4] + 2) >> 2);
    }
    *outW = dw;
    *outH = dh;
    return out;
  }
  for (int y = 0; y < dh; ++y) {
    int y0, y1;
    span(y, h, dh, &y0, &y1);
    for (int x = 0; x < dw; ++x) {
      int x0, x1;
      span(x, w, dw, &x0, &x1);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* row = rgba + (static_cast<size_t>(sy) * static_cast<size_t>(w) + x0) * 4;
        for (int sx = x0; sx < x1; ++sx, row += 4)
          for (int c = 0; c < 4; ++c) sum[c] += row[c];
      }
      const unsigned n = static_cast<unsigned>((x1 - x0) * (y1 - y0));
      uint8_t* o = &out[(static_cast<size_t>(y) * static_cast<size_t>(dw) + x) * 4];
      for (int c = 0; c < 4; ++c) o[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
  *outW = dw;
  *outH = dh;
  return out;
}

}  // namespace engine
