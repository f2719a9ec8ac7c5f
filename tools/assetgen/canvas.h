#pragma once
// Drawing primitives of the asset generator.
//
//   Rgba, mix, shade      straight-alpha colours (sRGB, 0..1)
//   Shape                 signed distance (negative inside) in pixel units, plus combinators
//   Mask                  per-pixel coverage, rasterised with 4 × 4 supersampling
//   Image                 premultiplied float canvas: fill masks with colours or gradients
//   Rng                   seeded generator, so every run writes the same bytes

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

/// Colour from 0xRRGGBB and an alpha 0..1.
Rgba hex(uint32_t rgb, float a = 1.0f);
/// Linear mix a → b by t (0..1).
Rgba mix(Rgba a, Rgba b, float t);
/// Lighter (amount > 0, towards white) or darker (amount < 0, towards black).
Rgba shade(Rgba c, float amount);
/// The same colour with another alpha.
Rgba withAlpha(Rgba c, float a);

struct Vec2 {
  float x = 0, y = 0;
};

/// Signed distance to the shape's edge in pixels; negative inside.
using Shape = std::function<float(float x, float y)>;

Shape circle(float cx, float cy, float r);
Shape roundRect(float x, float y, float w, float h, float radius);
/// Capsule: a stroke from a to b of the given width with round ends.
Shape segment(Vec2 a, Vec2 b, float width);
/// Filled polygon (any winding, non-zero rule); the distance is the true edge distance.
Shape polygon(std::vector<Vec2> pts);
/// Annulus: the outline of a circle of radius r with stroke width w.
Shape ring(float cx, float cy, float r, float w);
/// Part of an annulus between two angles (degrees, counter-clockwise from +x, y up on screen).
Shape arc(float cx, float cy, float r, float w, float fromDeg, float toDeg);
/// Regular star with n points.
Shape star(float cx, float cy, float outer, float inner, int points, float rotationDeg = 0);
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
Shape intersect(Shape a, Shape b);
/// Grows (d > 0) or shrinks the shape by d pixels.
Shape inflate(Shape s, float d);
/// The shape rotated by deg about (cx, cy).
Shape rotate(Shape s, float cx, float cy, float deg);
/// The shape moved by (dx, dy).
Shape translate(Shape s, float dx, float dy);

/// Coverage 0..1 per pixel.
struct Mask {
  int w = 0, h = 0;
  std::vector<float> v;
  Mask() = default;
  Mask(int w_, int h_) : w(w_), h(h_), v(size_t(w_) * h_, 0.0f) {}
  float at(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : v[size_t(y) * w + x]; }
};

/// Rasterises a shape with 4 × 4 samples per pixel.
Mask rasterize(int w, int h, const Shape& s);
/// Gaussian-like blur (three box passes) of the given radius in pixels.
Mask blur(const Mask& m, float radius);
/// The mask shifted by whole pixels.
Mask offset(const Mask& m, int dx, int dy);
/// Dilation by a disc of radius r (for outlines around text).
Mask dilate(const Mask& m, float r);
/// Coverage a × b.
Mask multiply(const Mask& a, const Mask& b);
/// Coverage a × (1 − b).
Mask cutout(const Mask& a, const Mask& b);

/// Colour as a function of the pixel centre.
using Paint = std::function<Rgba(float x, float y)>;
/// Vertical gradient from top colour at y0 to bottom colour at y1.
Paint vgradient(float y0, Rgba top, float y1, Rgba bottom);
/// Solid colour.
Paint solid(Rgba c);

class Image {
 public:
  Image(int w, int h);
  int width() const { return w_; }
  int height() const { return h_; }
  /// Composites paint over the image where the mask covers it.
  void fill(const Mask& m, const Paint& p, float opacity = 1.0f);
  void fill(const Mask& m, Rgba c, float opacity = 1.0f) { fill(m, solid(c), opacity); }
  /// Shortcut: rasterise and fill.
  void fill(const Shape& s, Rgba c) { fill(rasterize(w_, h_, s), solid(c)); }
  void fill(const Shape& s, const Paint& p) { fill(rasterize(w_, h_, s), p); }
  /// Fills the whole picture.
  void clear(const Paint& p);
  /// Adds a blurred copy of the mask under everything drawn later (soft drop shadow).
  void shadow(const Mask& m, float blurRadius, int dx, int dy, Rgba c);
  /// Straight-alpha bytes, top row first.
  std::vector<uint8_t> toRgba8() const;
  /// Premultiplied pixel access (for effects such as noise).
  Rgba& px(int x, int y) { return p_[size_t(y) * w_ + x]; }

 private:
  int w_, h_;
  std::vector<Rgba> p_;  // premultiplied
};

/// Writes a PNG (RGBA, or RGB when `opaque`); false with *error set on failure.
bool writePng(const std::string& path, const Image& img, bool opaque, std::string* error);

/// Small deterministic generator (splitmix64).
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed) {}
  uint64_t next();
  /// Uniform in [0, 1).
  float uniform() { return float(next() >> 40) / float(1ull << 24); }
  /// Uniform in [a, b).
  float range(float a, float b) { return a + (b - a) * uniform(); }

 private:
  uint64_t s_;
};

/// Smooth value noise in [0, 1], tiling with the given period (in lattice cells).
float valueNoise(float x, float y, int period, uint32_t seed);

}  // namespace assetgen
