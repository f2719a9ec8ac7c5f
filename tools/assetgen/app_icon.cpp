// One drawing in two forms: an orange tile with a navy bike lifting its front wheel
// over a ground line. The PNGs are rasterised by the canvas, the SVG written by hand
// from the same numbers (a 100-unit square), so the two never drift apart.

#include "app_icon.h"

#include <cstdio>

#include "widgets.h"

namespace assetgen {

namespace {
// The wheelie: rear wheel, front wheel (raised), frame corners — in 100-unit icon space.
constexpr float kRear[3] = {33, 68, 13};  // cx, cy, r
constexpr float kFront[3] = {70, 50, 13};
constexpr float kFrame[5][2] = {{33, 68}, {42, 47}, {62, 41}, {72, 50}, {56, 64}};  // tank and engine
constexpr float kRider[3] = {47, 30, 7};                                            // helmet
constexpr float kGround = 83;

void drawAppIcon(Image& img, const Fonts&) {
  const float s = float(img.width()) / 100.0f;
  const int w = img.width(), h = img.height();
  Shape tile = roundRect(2 * s, 2 * s, 96 * s, 96 * s, 20 * s);
  img.fill(rasterize(w, h, tile), vgradient(0, hex(0xFFA040), float(h), hex(0xE06A08)));
  auto ink = pal::navyDeep;
  img.fill(rasterize(w, h, roundRect(10 * s, kGround * s, 80 * s, 5 * s, 2.5f * s)), withAlpha(ink, 0.55f));
  for (const float* c : {kRear, kFront}) {
    img.fill(rasterize(w, h, ring(c[0] * s, c[1] * s, c[2] * s, 4.5f * s)), ink);
    img.fill(rasterize(w, h, circle(c[0] * s, c[1] * s, 2.5f * s)), ink);
  }
  std::vector<Vec2> frame;
  for (const auto& p : kFrame) frame.push_back({p[0] * s, p[1] * s});
  img.fill(rasterize(w, h, polygon(frame)), ink);
  img.fill(rasterize(w, h, segment({46 * s, 46 * s}, {kRider[0] * s, (kRider[1] + 6) * s}, 6 * s)), ink);
  img.fill(rasterize(w, h, circle(kRider[0] * s, kRider[1] * s, kRider[2] * s)), pal::cream);
}
}  // namespace

std::vector<Picture> appIconPictures() {
  std::vector<Picture> v;
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512})
    v.push_back(Picture{"icons/" + std::to_string(size), size, size,
                        "the game's icon: a bike lifting its front wheel on an orange tile",
                        "the desktop entry (share/icons/hicolor)", false, drawAppIcon});
  return v;
}

std::string appIconSvg() {
  std::string svg;
  char buf[256];
  auto add = [&](const char* fmt, auto... a) {
    std::snprintf(buf, sizeof buf, fmt, a...);
    svg += buf;
  };
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 100 100\">\n";
  svg +=
      "  <defs><linearGradient id=\"tile\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
      "<stop offset=\"0\" stop-color=\"#FFA040\"/><stop offset=\"1\" stop-color=\"#E06A08\"/>"
      "</linearGradient></defs>\n";
  svg += "  <rect x=\"2\" y=\"2\" width=\"96\" height=\"96\" rx=\"20\" fill=\"url(#tile)\"/>\n";
  add("  <rect x=\"10\" y=\"%g\" width=\"80\" height=\"5\" rx=\"2.5\" fill=\"#0B1528\" "
      "fill-opacity=\"0.55\"/>\n",
      kGround);
  for (const float* c : {kRear, kFront}) {
    add("  <circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"none\" stroke=\"#0B1528\" stroke-width=\"4.5\"/>\n",
        c[0], c[1], c[2] - 2.25f);
    add("  <circle cx=\"%g\" cy=\"%g\" r=\"2.5\" fill=\"#0B1528\"/>\n", c[0], c[1]);
  }
  svg += "  <polygon points=\"";
  for (const auto& p : kFrame) add("%g,%g ", p[0], p[1]);
  svg.pop_back();
  svg += "\" fill=\"#0B1528\"/>\n";
  add("  <line x1=\"46\" y1=\"46\" x2=\"%g\" y2=\"%g\" stroke=\"#0B1528\" stroke-width=\"6\" "
      "stroke-linecap=\"round\"/>\n",
      kRider[0], kRider[1] + 6);
  add("  <circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"#F7F2E4\"/>\n", kRider[0], kRider[1], kRider[2]);
  svg += "</svg>\n";
  return svg;
}

}  // namespace assetgen
