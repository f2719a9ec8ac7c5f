// The five level looks' pictures, drawn per pixel from gradients, tiling noise and height profiles.

#include "level_looks.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace assetgen {

namespace {

constexpr float kTau = 6.28318530718f;
// The metres a sky quad spans: 240 m across, from 12 m under the track to 228 m over it.
constexpr float kSkyW = 240, kSkyTop = 228, kSkyBottom = -12;

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
float smooth(float a, float b, float v) {
  float t = clamp01((v - a) / (b - a));
  return t * t * (3 - 2 * t);
}

float skyU(const Image& img, int px) { return (float(px) + 0.5f) * kSkyW / float(img.width()); }
float skyY(const Image& img, int py) {
  return kSkyTop - (float(py) + 0.5f) * (kSkyTop - kSkyBottom) / float(img.height());
}
// Pixels per metre up the quad: edges are smoothed over one pixel.
float pxPerMetreY(const Image& img) { return float(img.height()) / (kSkyTop - kSkyBottom); }

void blend(Image& img, int x, int y, Rgba c, float cover) {
  if (cover <= 0) return;
  Rgba& p = img.px(x, y);
  p = mix(p, c, clamp01(cover));
  p.a = 1;
}

struct Stop {
  float y;  // metres
  Rgba c;
};

// The colour at height y on a ramp of stops listed from the bottom up.
Rgba ramp(const std::vector<Stop>& stops, float y) {
  if (y <= stops.front().y) return stops.front().c;
  for (size_t i = 1; i < stops.size(); ++i)
    if (y <= stops[i].y) return mix(stops[i - 1].c, stops[i].c, smooth(stops[i - 1].y, stops[i].y, y));
  return stops.back().c;
}

void skyGradient(Image& img, const std::vector<Stop>& stops) {
  for (int py = 0; py < img.height(); ++py) {
    Rgba c = ramp(stops, skyY(img, py));
    c.a = 1;
    for (int px = 0; px < img.width(); ++px) img.px(px, py) = c;
  }
}

// Fractal noise that tiles across the sky: `cells` lattice cells over its width.
float skyNoise(float u, float y, int cells, float yScale, uint32_t seed) {
  float t = u / kSkyW, v = 0, amp = 0.5f, sum = 0;
  for (int o = 0; o < 4; ++o) {
    int c = cells << o;
    v += amp * valueNoise(t * float(c), y / yScale * float(1 << o), c, seed + uint32_t(o));
    sum += amp;
    amp *= 0.5f;
  }
  return v / sum;
}

// A skyline's height (m) along the tile: whole waves across it, so the tile's ends meet.
using Height = std::function<float(float u)>;
Height waves(float base, float amp, std::initializer_list<std::pair<int, float>> ws, float rough,
             uint32_t seed) {
  std::vector<std::pair<int, float>> w(ws);
  return [=](float u) {
    float t = u / kSkyW, h = 0;
    for (auto [k, phase] : w) h += std::sin(kTau * float(k) * t + phase);
    return base + amp * h / float(w.size()) + rough * (skyNoise(u, 0.5f, 24, 1, seed) - 0.5f);
  };
}

// Land under a skyline, coloured by where a pixel lies (u, y) and how far under the line (m).
using Ground = std::function<Rgba(float u, float y, float below)>;
void land(Image& img, const Height& h, const Ground& colour) {
  float k = pxPerMetreY(img);
  for (int px = 0; px < img.width(); ++px) {
    float u = skyU(img, px), top = h(u);
    for (int py = 0; py < img.height(); ++py) {
      float y = skyY(img, py), below = top - y;
      if (below * k > -0.5f) blend(img, px, py, colour(u, y, below), below * k + 0.5f);
    }
  }
}

// A round body in the sky (sun, moon, star) with a soft glow; wraps across the tile's ends.
void disc(Image& img, float cu, float cy, float r, Rgba c, float glow = 0, Rgba glowC = {}, float glowA = 0) {
  float k = pxPerMetreY(img);
  float reach = std::max(r, glow * 2.5f) + 1;
  int y0 = std::max(0, int((kSkyTop - cy - reach) * k)),
      y1 = std::min(img.height() - 1, int((kSkyTop - cy + reach) * k) + 1);
  for (int py = y0; py <= y1; ++py)
    for (int px = 0; px < img.width(); ++px) {
      float du = std::fabs(skyU(img, px) - cu);
      du = std::min(du, kSkyW - du);
      if (du > reach) continue;
      float d = std::hypot(du, skyY(img, py) - cy);
      if (glow > 0 && d > r) blend(img, px, py, glowC, glowA * std::exp(-(d - r) * (d - r) / (glow * glow)));
      blend(img, px, py, c, (r - d) * k + 0.5f);
    }
}

// A band of soft clouds around height yc (m), lit from above.
void clouds(Image& img, float yc, float half, float cover, Rgba lit, Rgba shadow, uint32_t seed,
            float yScale = 6) {
  for (int py = 0; py < img.height(); ++py) {
    float y = skyY(img, py), env = std::exp(-(y - yc) * (y - yc) / (half * half));
    if (env < 0.02f) continue;
    for (int px = 0; px < img.width(); ++px) {
      float u = skyU(img, px);
      float d = skyNoise(u, y, 8, yScale, seed) * env;
      float a = smooth(cover, cover + 0.12f, d);
      if (a <= 0) continue;
      float up = skyNoise(u, y + 1.5f, 8, yScale, seed) * env;  // denser above: the underside is in shade
      blend(img, px, py, mix(shadow, lit, smooth(-0.05f, 0.08f, d - up + 0.04f)), a * 0.95f);
    }
  }
}

// Tiling noise for a surface `w` pixels wide and `h` tall; `cell` pixels a lattice cell.
float surfNoise(int x, int y, int w, int cell, uint32_t seed) {
  return valueNoise(float(x) / float(cell), float(y) / float(cell), w / cell, seed);
}

}  // namespace

// ---- skies ----

void meadowSky(Image& img, const Fonts&) {
  skyGradient(img, {{-12, hex(0xD8F0FB)},
                    {6, hex(0xC4E7FB)},
                    {35, hex(0x86C4F0)},
                    {90, hex(0x3F93E0)},
                    {228, hex(0x1C64C4)}});
  disc(img, 170, 50, 3.2f, hex(0xFFFDF0), 9, hex(0xFFF6C8), 0.55f);
  clouds(img, 30, 7, 0.56f, hex(0xFFFFFF), hex(0xB8D2EA), 31);
  clouds(img, 52, 8, 0.6f, hex(0xFFFFFF), hex(0xC4DAF0), 37);
  Height far = waves(7, 6, {{2, 0.3f}, {5, 1.1f}, {3, 2.0f}}, 2, 41);
  land(img, far, [](float u, float y, float below) {
    return mix(hex(0x9CC8B4), hex(0x7FB49A), clamp01(below / 8) + 0.15f * (skyNoise(u, y, 32, 2, 43) - 0.5f));
  });
  Height near = waves(2, 3, {{3, 1.7f}, {7, 0.2f}, {4, 2.6f}}, 1.2f, 47);
  land(img, near, [](float u, float y, float below) {
    float n = skyNoise(u, y, 64, 1.5f, 53);
    return mix(hex(0x6CBF5A), hex(0x3F8A48), clamp01(below / 6) * 0.7f + n * 0.3f);
  });
  // Trees along the nearer hills.
  Rng rng(59);
  for (int i = 0; i < 34; ++i) {
    float u = rng.range(0, kSkyW), r = rng.range(0.9f, 1.7f);
    disc(img, u, near(u) + r * 0.6f, r, mix(hex(0x2F6E38), hex(0x3C7F3F), rng.uniform()));
  }
}

void duskSky(Image& img, const Fonts&) {
  skyGradient(img, {{-12, hex(0xFFC07A)},
                    {4, hex(0xFFA45A)},
                    {14, hex(0xF47A4E)},
                    {30, hex(0xC2506A)},
                    {62, hex(0x5E3473)},
                    {228, hex(0x1A1C48)}});
  // A low sun sinking behind the hills.
  disc(img, 120, 9, 5.5f, hex(0xFFE49A), 16, hex(0xFFB062), 0.7f);
  clouds(img, 24, 3.5f, 0.55f, hex(0xFFB08A), hex(0x9A4A6A), 61, 2.5f);
  clouds(img, 40, 5, 0.58f, hex(0xF59A8A), hex(0x6E3A6E), 67, 3);
  Height far = waves(7, 5, {{2, 2.2f}, {4, 0.5f}, {7, 1.3f}}, 2, 71);
  land(img, far, [](float u, float y, float below) {
    return mix(hex(0x8A4E76), hex(0x6B3C6E), clamp01(below / 6) + 0.1f * (skyNoise(u, y, 32, 2, 73) - 0.5f));
  });
  Height near = waves(2.5f, 2.5f, {{3, 0.4f}, {5, 2.9f}}, 1, 79);
  land(img, near, [](float u, float y, float below) {
    return mix(hex(0x3E2648), hex(0x24173A), clamp01(below / 5) * 0.8f + 0.2f * skyNoise(u, y, 64, 1.5f, 83));
  });
}

void desertSky(Image& img, const Fonts&) {
  skyGradient(img, {{-12, hex(0xF6E8CA)},
                    {5, hex(0xF3E3C4)},
                    {24, hex(0xDCE6EA)},
                    {80, hex(0xAACCE3)},
                    {228, hex(0x78AAD6)}});
  disc(img, 60, 54, 3.4f, hex(0xFFFFF4), 14, hex(0xFFF4D8), 0.6f);
  clouds(img, 46, 4, 0.66f, hex(0xFFFBF2), hex(0xE2DCD4), 89, 3);
  // Far mesas: flat tops, banded red rock.
  Height mesa = [](float u) {
    float t = u / kSkyW;
    float s = std::sin(kTau * 3 * t + 0.7f) * 0.7f + std::sin(kTau * 5 * t + 2.1f) * 0.3f;
    return 3 + 12 * smooth(0.05f, 0.3f, s) + 0.6f * (skyNoise(u, 0, 48, 1, 97) - 0.5f);
  };
  land(img, mesa, [](float u, float y, float below) {
    float band = 0.5f + 0.5f * std::sin(y * 1.9f + 3 * skyNoise(u, y, 16, 4, 101));
    Rgba rock = mix(hex(0xD49A6A), hex(0xB8744C), band * 0.6f);
    return mix(rock, hex(0xE6B88E), clamp01(1 - below * 0.8f) * 0.5f);  // sunlit rims
  });
  // Dunes: smooth crests, the sunlit face lighter than the lee.
  for (int layer = 0; layer < 2; ++layer) {
    float base = layer == 0 ? 4.5f : 1.5f, amp = layer == 0 ? 3.0f : 2.5f;
    Height dune = waves(base, amp, {{layer == 0 ? 4 : 3, 0.9f + layer}, {layer == 0 ? 9 : 7, 2.4f}}, 0.4f,
                        uint32_t(103 + layer));
    Rgba lit = layer == 0 ? hex(0xEFCF98) : hex(0xF2D6A0), lee = layer == 0 ? hex(0xC99A62) : hex(0xD2A068);
    land(img, dune, [=](float u, float y, float below) {
      float slope = dune(u + 0.5f) - dune(u - 0.5f);
      Rgba c = mix(lit, lee, smooth(-0.2f, 0.3f, slope));
      float ripple = 0.5f + 0.5f * std::sin(y * 9 + u * 0.8f + 4 * skyNoise(u, y, 64, 2, 107));
      return mix(c, shade(c, -0.12f), ripple * 0.25f + clamp01(below / 10) * 0.2f);
    });
  }
}

void quarrySky(Image& img, const Fonts&) {
  skyGradient(img, {{-12, hex(0xD0D3D6)}, {10, hex(0xBFC4CA)}, {40, hex(0x9EA8B4)}, {228, hex(0x66727F)}});
  clouds(img, 36, 10, 0.5f, hex(0xD6DADF), hex(0x8C95A0), 109, 5);
  // The far side of the pit: terraced rock faces cut in benches, a darker lip under each.
  Height wall = waves(16, 7, {{2, 0.8f}, {3, 2.6f}}, 2, 113);
  land(img, wall, [&](float u, float y, float below) {
    float bench = 5.0f;
    float inBench = std::fmod(std::max(0.0f, y + 1.0f), bench) / bench;  // 0 at a bench's foot, 1 at its lip
    float strata = skyNoise(u, y, 48, 0.6f, 127);
    Rgba rock = mix(hex(0x9A9A96), hex(0x7C7E80), strata);
    rock = mix(rock, hex(0x5A5C60), smooth(0.8f, 1.0f, inBench) * 0.7f);          // shade under each lip
    rock = mix(rock, hex(0xB6B4AE), smooth(0.0f, 0.1f, 0.12f - inBench) * 0.6f);  // the bench's flat, lit
    return mix(rock, hex(0xA8AEB6), clamp01(1 - (below + 6) / 30) * 0.35f);       // haze up high
  });
  // A gantry crane and a conveyor, steel against the rock.
  float k = pxPerMetreY(img), kx = float(img.width()) / kSkyW;
  auto P = [&](float u, float y) { return Vec2{u * kx, (kSkyTop - y) * k}; };
  Rgba steel = hex(0x3C4350), rust = hex(0xB0602E);
  float cu = 80;
  for (float s : {-1.2f, 1.2f}) img.fill(segment(P(cu + s, -1), P(cu + s * 0.4f, 30), 2.5f), steel);
  for (int i = 0; i < 10; ++i) {
    float y0 = float(i) * 3, y1 = y0 + 3;
    float w0 = 1.2f - 0.8f * y0 / 30, w1 = 1.2f - 0.8f * y1 / 30;
    img.fill(segment(P(cu - w0, y0), P(cu + w1, y1), 1.4f), steel);
  }
  img.fill(segment(P(cu - 10, 30), P(cu + 26, 30), 4), rust);
  img.fill(segment(P(cu + 18, 30), P(cu + 18, 14), 1.2f), steel);
  img.fill(segment(P(cu + 16.5f, 14), P(cu + 19.5f, 14), 3), steel);
  img.fill(segment(P(cu - 10, 30), P(cu, 34), 1.5f), steel);
  img.fill(segment(P(cu + 26, 30), P(cu, 34), 1.5f), steel);
  img.fill(segment(P(150, 1), P(200, 14), 3.5f), steel);
  for (int i = 0; i < 5; ++i) {
    float u = 154 + float(i) * 10;
    img.fill(segment(P(u, -1), P(u, 2 + (u - 150) * 0.26f), 1.6f), steel);
  }
  // Spoil heaps at the foot of the wall.
  Height heaps = waves(1.5f, 3, {{5, 0.3f}, {8, 1.9f}}, 0.8f, 131);
  land(img, heaps, [](float u, float y, float below) {
    return mix(hex(0x8E8C88), hex(0x6E6E6E),
               clamp01(below / 4) * 0.6f + 0.4f * skyNoise(u, y, 96, 0.5f, 137));
  });
}

void nightSky(Image& img, const Fonts&) {
  skyGradient(img, {{-12, hex(0x22325E)},
                    {4, hex(0x1E2C58)},
                    {20, hex(0x142046)},
                    {60, hex(0x0B1234)},
                    {228, hex(0x050818)}});
  // A faint band of the galaxy, then the stars over it.
  clouds(img, 48, 14, 0.6f, hex(0x34406E), hex(0x222C58), 139, 8);
  Rng rng(149);
  for (int i = 0; i < 420; ++i) {
    float u = rng.range(0, kSkyW), y = rng.range(6, kSkyTop), b = rng.uniform();
    Rgba c = mix(hex(0xB8C4FF), hex(0xFFF4DC), rng.uniform());
    disc(img, u, y, 0.18f + 0.32f * b * b, withAlpha(c, 1), b > 0.85f ? 1.2f : 0, c, 0.35f);
  }
  // The moon: a pale disc with its seas, a halo round it.
  disc(img, 150, 36, 3.4f, hex(0xF4F0DC), 9, hex(0x8494C8), 0.4f);
  Rng seas(151);
  for (int i = 0; i < 6; ++i)
    disc(img, 150 + seas.range(-2, 2), 36 + seas.range(-2, 2), seas.range(0.4f, 1.0f), hex(0xD8D2BC));
  Height far = waves(6, 5, {{2, 1.2f}, {5, 0.1f}, {3, 2.8f}}, 2, 157);
  land(img, far, [](float u, float y, float below) {
    return mix(hex(0x1A2448), hex(0x121A36), clamp01(below / 6) + 0.1f * (skyNoise(u, y, 32, 2, 163) - 0.5f));
  });
  Height near = waves(2, 2.5f, {{4, 0.6f}, {7, 2.2f}}, 1, 167);
  land(img, near,
       [](float, float, float below) { return mix(hex(0x0E1428), hex(0x090D1C), clamp01(below / 4)); });
  // A few lit windows of farms on the far hills.
  Rng win(173);
  for (int i = 0; i < 9; ++i) {
    float u = win.range(0, kSkyW);
    disc(img, u, far(u) - 1.2f, 0.35f, hex(0xFFD27A), 1.2f, hex(0xFFB050), 0.35f);
  }
}

// ---- track surfaces: the strip across y is the track's width ----

void dirtTrackSurface(Image& img, const Fonts&) {
  int w = img.width(), h = img.height();
  Rng rng(181);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float fy = float(y) / float(h);
      float n = surfNoise(x, y, w, 16, 191) * 0.6f + surfNoise(x, y, w, 4, 193) * 0.4f;
      Rgba c = mix(hex(0x8C5A3A), hex(0xB27A50), n * 0.8f + rng.uniform() * 0.2f);
      // two ruts worn by the wheels, darker and smoother
      float rut =
          std::exp(-std::pow((fy - 0.36f) / 0.06f, 2.0f)) + std::exp(-std::pow((fy - 0.64f) / 0.06f, 2.0f));
      c = mix(c, hex(0x6A4028), clamp01(rut) * 0.55f);
      // stones along the edges
      float edge = std::min(fy, 1 - fy);
      if (edge < 0.14f && surfNoise(x, y, w, 4, 197) > 0.68f)
        c = mix(hex(0xA89A88), hex(0xD0C6B4), rng.uniform());
      if (edge < 0.05f) c = mix(c, hex(0x5A3A24), 0.5f);
      img.px(x, y) = c;
    }
}

void sandTrackSurface(Image& img, const Fonts&) {
  int w = img.width(), h = img.height();
  Rng rng(199);
  const int slab = 64;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float fy = float(y) / float(h);
      int sx = (x + (y < h / 2 ? 0 : slab / 2)) / slab % (w / slab);  // slabs laid in a running bond
      Rng tone(uint64_t(211 + sx * 2 + (y < h / 2 ? 0 : 1)));
      float n = surfNoise(x, y, w, 8, 223) * 0.5f + surfNoise(x, y, w, 32, 227) * 0.5f;
      Rgba c = mix(hex(0xD6B07A), hex(0xEACB96), n * 0.7f + tone.uniform() * 0.3f);
      c = mix(c, hex(0xB08A58), rng.uniform() * 0.18f);
      int jx = (x + (y < h / 2 ? 0 : slab / 2)) % slab;
      bool joint = jx < 2 || std::abs(y - h / 2) < 1;
      if (joint) c = hex(0x9A7448);
      float edge = std::min(fy, 1 - fy);
      if (edge < 0.08f) c = mix(hex(0xA8683C), hex(0xC07C48), n);
      img.px(x, y) = c;
    }
}

void stoneTrackSurface(Image& img, const Fonts&) {
  int w = img.width(), h = img.height();
  Rng rng(229);
  const int slab = 128;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float fy = float(y) / float(h);
      Rng tone(uint64_t(233 + x / slab));
      float n = surfNoise(x, y, w, 8, 239) * 0.5f + surfNoise(x, y, w, 2, 241) * 0.5f;
      Rgba c = mix(hex(0x8A8E92), hex(0xA8ACB0), n * 0.75f + tone.uniform() * 0.25f);
      c = mix(c, hex(0x5E6266), rng.uniform() * 0.15f);
      // a crack or two wandering across each slab
      float crack = std::fabs(surfNoise(x, y, w, 32, 251) - 0.5f);
      if (crack < 0.012f && fy > 0.15f && fy < 0.85f) c = mix(c, hex(0x4A4E52), 0.7f);
      if (x % slab < 2) c = hex(0x5A5E62);
      float edge = std::min(fy, 1 - fy);
      if (edge < 0.1f) {  // steel edge strips, riveted
        c = mix(hex(0x5E6878), hex(0x7A8494), surfNoise(x, y, w, 4, 257));
        int rx = x % 32 - 16, ry = int(edge * float(h)) - int(0.05f * float(h));
        if (rx * rx + ry * ry < 7) c = hex(0xB0B8C4);
      }
      img.px(x, y) = c;
    }
}

void nightTrackSurface(Image& img, const Fonts&) {
  int w = img.width(), h = img.height();
  Rng rng(263);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float fy = float(y) / float(h);
      float n = surfNoise(x, y, w, 16, 269) * 0.6f + rng.uniform() * 0.4f;
      // Lighter than the day's asphalt: lamps and the moon are all the light there is.
      Rgba c = mix(hex(0x5C626E), hex(0x767C88), n);
      float edge = std::min(fy, 1 - fy);
      if (edge > 0.09f && edge < 0.14f) c = hex(0xF4F4EE);  // bright edge lines
      if (std::fabs(fy - 0.5f) < 0.03f && (x / 64) % 2 == 0) c = hex(0xFFC83A);
      int cx = x % 128 - 96, cy = int((fy - 0.5f) * float(h));
      if (cx * cx + cy * cy < 10) c = hex(0xFFFFFF);  // a cat's eye between the dashes
      if (edge < 0.09f) c = mix(hex(0x3A3E48), hex(0x4A4E58), n);
      img.px(x, y) = c;
    }
}

// ---- ground fills ----

void dryGrassSurface(Image& img, const Fonts&) {
  int w = img.width(), h = img.height();
  Rng rng(271);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float blades = valueNoise(float(x) / 2.0f, float(y) / 10.0f, w / 2, 277);
      float patch = surfNoise(x, y, w, 32, 281);
      Rgba c = mix(hex(0x7E7A32), hex(0xB89A4C), patch * 0.6f + blades * 0.4f);
      c = mix(c, hex(0xA0583A), smooth(0.6f, 0.8f, surfNoise(x, y, w, 16, 283)) * 0.5f);  // red-brown tufts
      img.px(x, y) = mix(c, shade(c, -0.3f), rng.uniform() * 0.25f);
    }
}

void sandSurface(Image& img, const Fonts&) {
  int w = img.width(), h = img.height();
  Rng rng(293);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float warp = surfNoise(x, y, w, 64, 307);
      // ripples: whole waves down the tile, bent by the noise so they wander
      float ripple = 0.5f + 0.5f * std::sin(kTau * (float(y) / float(h) * 12 + warp * 2.0f));
      Rgba c = mix(hex(0xCFA66C), hex(0xE4C48C), ripple * 0.5f + surfNoise(x, y, w, 16, 311) * 0.5f);
      img.px(x, y) = mix(c, hex(0xB88E58), rng.uniform() * 0.2f);
    }
}

void gravelSurface(Image& img, const Fonts&) {
  int w = img.width(), h = img.height();
  const int cells = 20;
  float cw = float(w) / cells;
  // One stone per cell, jittered; the tile wraps, so the cells at its edges see the other side's.
  std::vector<Vec2> pts(cells * cells);
  std::vector<float> tone(cells * cells);
  Rng rng(313);
  for (int i = 0; i < cells * cells; ++i) {
    pts[size_t(i)] = {rng.range(0.15f, 0.85f), rng.range(0.15f, 0.85f)};
    tone[size_t(i)] = rng.uniform();
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float gx = float(x) / cw, gy = float(y) / cw;
      int ix = int(gx), iy = int(gy);
      float d1 = 9, d2 = 9;
      int best = 0;
      for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox) {
          int cx = (ix + ox + cells) % cells, cy = (iy + oy + cells) % cells, k = cy * cells + cx;
          float d =
              std::hypot(float(ix + ox) + pts[size_t(k)].x - gx, float(iy + oy) + pts[size_t(k)].y - gy);
          if (d < d1)
            d2 = d1, d1 = d, best = k;
          else if (d < d2)
            d2 = d;
        }
      float t = tone[size_t(best)];
      Rgba stone = mix(hex(0x7E8084), hex(0xB4B2AC), t);
      stone = mix(stone, hex(0x9A8E7E), t > 0.8f ? 0.5f : 0.0f);  // the odd buff stone
      float lit = clamp01(0.5f + (gy - float(iy)) * 0.0f - d1 * 0.6f);
      Rgba c = mix(shade(stone, -0.25f), shade(stone, 0.12f), lit);
      c = mix(hex(0x3E4044), c, smooth(0.02f, 0.12f, d2 - d1));  // dark gaps between stones
      img.px(x, y) = c;
    }
}

void nightGrassSurface(Image& img, const Fonts&) {
  int w = img.width(), h = img.height();
  Rng rng(331);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float blades = valueNoise(float(x) / 2.0f, float(y) / 9.0f, w / 2, 337);
      float patch = surfNoise(x, y, w, 32, 347);
      Rgba c = mix(hex(0x1C3440), hex(0x2F5550), patch * 0.6f + blades * 0.4f);
      c = mix(c, hex(0x5A7A8A), smooth(0.75f, 0.9f, blades) * 0.35f);  // dew catching the moon
      img.px(x, y) = mix(c, shade(c, -0.35f), rng.uniform() * 0.25f);
    }
}

}  // namespace assetgen
