// Drawing primitives: shapes as signed distances, supersampled masks, compositing.
//
//   colours · shapes · masks (rasterise, blur, dilate) · image · PNG · random and noise

#include "canvas.h"

#include <algorithm>
#include <cmath>

#include "stb_image_write.h"

namespace assetgen {

namespace {
// Turns geometric shapes into pixels in four steps. A Shape is a closure giving the signed
// distance at a point, and rasterize samples it into a Mask of coverage. Mask functions then blur,
// grow, shift or combine that coverage, each returning a new mask. Image::fill blends a Paint
// through a mask onto a premultiplied canvas, so later calls land on top of earlier ones. toRgba8
// divides the alpha back out, and writePng saves the bytes. The generator and noise at the end
// depend on nothing but their seed and arguments.
constexpr float kPi = 3.14159265358979f;
float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
float lengthOf(float x, float y) { return std::sqrt(x * x + y * y); }
}  // namespace

// ---- colours ----

Rgba hex(uint32_t rgb, float a) {
  return {float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f,
          a};
}

Rgba mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba shade(Rgba c, float amount) {
  // The target keeps c's own alpha, so only the colour moves: shade(c, -0.25) leaves each channel
  // at 75 % and the transparency untouched.
  Rgba target = amount > 0 ? Rgba{1, 1, 1, c.a} : Rgba{0, 0, 0, c.a};
  return mix(c, target, std::fabs(amount));
}

Rgba withAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

// ---- shapes ----
// Every combinator keeps |value| a lower bound of the true distance, which lets the
// rasteriser settle whole pixels from one sample away from edges.

Shape circle(float cx, float cy, float r) {
  return [=](float x, float y) { return lengthOf(x - cx, y - cy) - r; };
}

Shape roundRect(float x, float y, float w, float h, float radius) {
  float hx = w * 0.5f, hy = h * 0.5f, cx = x + hx, cy = y + hy;
  // A radius above half the shorter side would turn the inner box inside out. For 40 × 20 with
  // radius 30 it becomes 10, which gives a capsule.
  radius = std::min(radius, std::min(hx, hy));
  return [=](float px, float py) {
    // Folds the point into one quadrant and measures it from the corner circle's centre. At the
    // middle of a 40 × 20 box with radius 5, q is (-15, -5), so the result is 0 - 5 - 5 = -10, the
    // distance to the nearest side.
    float qx = std::fabs(px - cx) - (hx - radius), qy = std::fabs(py - cy) - (hy - radius);
    float outside = lengthOf(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

static float segmentDistance(float px, float py, Vec2 a, Vec2 b) {
  float bx = b.x - a.x, by = b.y - a.y, ax = px - a.x, ay = py - a.y;
  float len2 = bx * bx + by * by;
  // Clamping t gives the round ends. The len2 test treats two equal points as a dot instead of
  // dividing by zero, so a polygon may repeat a point.
  float t = len2 > 0 ? clamp01((ax * bx + ay * by) / len2) : 0.0f;
  return lengthOf(ax - bx * t, ay - by * t);
}

Shape segment(Vec2 a, Vec2 b, float width) {
  return [=](float x, float y) { return segmentDistance(x, y, a, b) - width * 0.5f; };
}

Shape polygon(std::vector<Vec2> pts) {
  return [pts = std::move(pts)](float x, float y) {
    // With no points this value is returned as it is, far outside, so an empty polygon rasterises
    // to nothing.
    float d = 1e30f;
    int winding = 0;
    size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
      Vec2 a = pts[i], b = pts[(i + 1) % n];
      d = std::min(d, segmentDistance(x, y, a, b));
      float cross = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
      // An edge counts when it crosses the row half-open, lower y included and upper y excluded,
      // so a vertex exactly on the row is not counted twice. Upward and downward crossings have
      // opposite signs, which makes either winding direction work.
      if (a.y <= y) {
        if (b.y > y && cross > 0) ++winding;
      } else if (b.y <= y && cross < 0) {
        --winding;
      }
    }
    return winding != 0 ? -d : d;
  };
}

Shape ring(float cx, float cy, float r, float w) {
  return [=](float x, float y) { return std::fabs(lengthOf(x - cx, y - cy) - r) - w * 0.5f; };
}

Shape arc(float cx, float cy, float r, float w, float fromDeg, float toDeg) {
  float a0 = fromDeg * kPi / 180.0f, a1 = toDeg * kPi / 180.0f;
  // Sine is subtracted because pixel rows grow downwards while the angles grow upwards on screen.
  Vec2 e0{cx + r * std::cos(a0), cy - r * std::sin(a0)}, e1{cx + r * std::cos(a1), cy - r * std::sin(a1)};
  return [=](float x, float y) {
    float ang = std::atan2(-(y - cy), x - cx);
    // Angle past the start, wrapped to one turn; the added 4π keeps the fmod argument positive for
    // starts up to 540°. For an arc from 150° to 210°, a point at -170° gives 400° and wraps to
    // 40°, inside the 60° sweep. toDeg must not be below fromDeg.
    float rel = std::fmod(ang - a0 + 4 * kPi, 2 * kPi);
    if (rel <= a1 - a0) return std::fabs(lengthOf(x - cx, y - cy) - r) - w * 0.5f;
    // Beyond the sweep the nearer end point counts, which closes the stroke with round caps.
    return std::min(lengthOf(x - e0.x, y - e0.y), lengthOf(x - e1.x, y - e1.y)) - w * 0.5f;
  };
}

Shape star(float cx, float cy, float outer, float inner, int points, float rotationDeg) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    // The -90° puts the first tip at the top, and positive rotation turns clockwise on screen.
    // Tips and notches alternate, 36° apart for five points.
    float a = (rotationDeg - 90.0f) * kPi / 180.0f + float(i) * kPi / float(points);
    float r = (i % 2 == 0) ? outer : inner;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return polygon(std::move(pts));
}

Shape unite(Shape a, Shape b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Shape subtract(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Shape intersect(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Shape inflate(Shape s, float d) {
  return [=](float x, float y) { return s(x, y) - d; };
}
Shape rotate(Shape s, float cx, float cy, float deg) {
  // The sample point is turned back by -deg and looked up in the unrotated shape. As y grows
  // downwards, a positive deg turns the shape clockwise on screen.
  float c = std::cos(-deg * kPi / 180.0f), sn = std::sin(-deg * kPi / 180.0f);
  return [=](float x, float y) {
    float dx = x - cx, dy = y - cy;
    return s(cx + dx * c - dy * sn, cy + dx * sn + dy * c);
  };
}
Shape translate(Shape s, float dx, float dy) {
  return [=](float x, float y) { return s(x - dx, y - dy); };
}

// ---- masks ----

Mask rasterize(int w, int h, const Shape& s) {
  Mask m(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float centre = s(float(x) + 0.5f, float(y) + 0.5f);
      float cov;
      // A pixel's corner is 0.707 from its centre, so beyond 0.75 no edge can cross the pixel and
      // one sample settles it. A new combinator that overstates distances would leave holes or
      // jagged edges here.
      if (centre > 0.75f) {
        cov = 0.0f;
      } else if (centre < -0.75f) {
        cov = 1.0f;
      } else {
        int inside = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx)
            if (s(float(x) + (float(sx) + 0.5f) / 4.0f, float(y) + (float(sy) + 0.5f) / 4.0f) < 0) ++inside;
        cov = float(inside) / 16.0f;
      }
      m.v[size_t(y) * w + x] = cov;
    }
  }
  return m;
}

static void boxPass(std::vector<float>& v, int w, int h, int r, bool horizontal) {
  std::vector<float> out(v.size());
  int n = horizontal ? w : h, lines = horizontal ? h : w;
  float norm = 1.0f / float(2 * r + 1);
  for (int line = 0; line < lines; ++line) {
    // Returns -1 for positions off the line. They count as zero coverage, so a blurred mask fades
    // towards the image border.
    auto idx = [&](int i) {
      i = std::min(std::max(i, -1), n);
      if (i < 0 || i >= n) return -1;
      return horizontal ? line * w + i : i * w + line;
    };
    float acc = 0;
    for (int i = -r; i <= r; ++i) {
      int k = idx(i);
      acc += k < 0 ? 0.0f : v[size_t(k)];
    }
    for (int i = 0; i < n; ++i) {
      out[size_t(idx(i))] = acc * norm;
      // Slides the window by one: the entering value is added, the leaving one subtracted, so the
      // cost does not grow with r. The result goes to a separate buffer because the leaving value
      // must still be the unblurred one.
      int add = idx(i + r + 1), sub = idx(i - r);
      acc += (add < 0 ? 0.0f : v[size_t(add)]) - (sub < 0 ? 0.0f : v[size_t(sub)]);
    }
  }
  v.swap(out);
}

Mask blur(const Mask& m, float radius) {
  Mask out = m;
  // Three passes of half-width r spread coverage by up to 3r pixels: radius 10 gives r = 6 and a
  // reach of 18. The minimum of 1 means that even radius 0 softens the mask slightly.
  int r = std::max(1, int(std::lround(radius / 1.7f)));
  for (int pass = 0; pass < 3; ++pass) {
    boxPass(out.v, out.w, out.h, r, true);
    boxPass(out.v, out.w, out.h, r, false);
  }
  return out;
}

Mask offset(const Mask& m, int dx, int dy) {
  Mask out(m.w, m.h);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) out.v[size_t(y) * m.w + x] = m.at(x - dx, y - dy);
  return out;
}

Mask dilate(const Mask& m, float r) {
  Mask out(m.w, m.h);
  int ir = int(std::ceil(r));
  struct Tap {
    int dx, dy;
    float weight;
  };
  std::vector<Tap> taps;
  for (int dy = -ir; dy <= ir; ++dy)
    for (int dx = -ir; dx <= ir; ++dx) {
      // Gives the disc a soft rim: for r = 2, a tap at distance 1 weighs 1, at distance 2 it
      // weighs 0.5, and from 2.5 on it is dropped.
      float wgt = clamp01(r + 0.5f - lengthOf(float(dx), float(dy)));
      if (wgt > 0) taps.push_back({dx, dy, wgt});
    }
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) {
      float best = 0;
      for (const Tap& t : taps) best = std::max(best, m.at(x + t.dx, y + t.dy) * t.weight);
      out.v[size_t(y) * m.w + x] = best;
    }
  return out;
}

Mask multiply(const Mask& a, const Mask& b) {
  Mask out = a;
  // Both masks must have the same size, since b is read with a's index.
  for (size_t i = 0; i < out.v.size(); ++i) out.v[i] *= b.v[i];
  return out;
}

Mask cutout(const Mask& a, const Mask& b) {
  Mask out = a;
  for (size_t i = 0; i < out.v.size(); ++i) out.v[i] *= 1.0f - b.v[i];
  return out;
}

// ---- paints and image ----

Paint vgradient(float y0, Rgba top, float y1, Rgba bottom) {
  // y0 and y1 must differ. Rows outside the range hold the end colours.
  return [=](float, float y) { return mix(top, bottom, clamp01((y - y0) / (y1 - y0))); };
}

Paint solid(Rgba c) {
  return [=](float, float) { return c; };
}

Image::Image(int w, int h) : w_(w), h_(h), p_(size_t(w) * h, Rgba{0, 0, 0, 0}) {}

void Image::fill(const Mask& m, const Paint& p, float opacity) {
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      // The mask is indexed with the image's width, so it must have exactly the image's size.
      float cov = m.v[size_t(y) * w_ + x];
      if (cov <= 0) continue;
      Rgba c = p(float(x) + 0.5f, float(y) + 0.5f);
      float a = clamp01(cov * c.a * opacity);
      Rgba& d = p_[size_t(y) * w_ + x];
      // Paint colours are straight and get multiplied by a here, while d is premultiplied already.
      // Half-transparent white over opaque black gives 0.5 with alpha 1.
      d.r = c.r * a + d.r * (1 - a);
      d.g = c.g * a + d.g * (1 - a);
      d.b = c.b * a + d.b * (1 - a);
      d.a = a + d.a * (1 - a);
    }
  }
}

void Image::clear(const Paint& p) {
  // This composites rather than erases: a translucent paint leaves the earlier picture showing
  // through.
  Mask all(w_, h_);
  std::fill(all.v.begin(), all.v.end(), 1.0f);
  fill(all, p);
}

void Image::shadow(const Mask& m, float blurRadius, int dx, int dy, Rgba c) {
  fill(offset(blur(m, blurRadius), dx, dy), c);
}

std::vector<uint8_t> Image::toRgba8() const {
  std::vector<uint8_t> out(size_t(w_) * h_ * 4);
  for (size_t i = 0; i < p_.size(); ++i) {
    const Rgba& c = p_[i];
    float a = clamp01(c.a);
    // Undoes the premultiplication; a stored red of 0.25 at alpha 0.5 becomes 0.5 again. Fully
    // transparent pixels come out black instead of dividing by zero.
    float inv = a > 0 ? 1.0f / a : 0.0f;
    out[i * 4 + 0] = uint8_t(std::lround(clamp01(c.r * inv) * 255.0f));
    out[i * 4 + 1] = uint8_t(std::lround(clamp01(c.g * inv) * 255.0f));
    out[i * 4 + 2] = uint8_t(std::lround(clamp01(c.b * inv) * 255.0f));
    out[i * 4 + 3] = uint8_t(std::lround(a * 255.0f));
  }
  return out;
}

bool writePng(const std::string& path, const Image& img, bool opaque, std::string* error) {
  std::vector<uint8_t> rgba = img.toRgba8();
  int comp = 4;
  // Drops the alpha byte without blending, so an opaque picture should cover its whole canvas
  // first.
  if (opaque) {
    std::vector<uint8_t> rgb;
    rgb.reserve(rgba.size() / 4 * 3);
    for (size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    rgba.swap(rgb);
    comp = 3;
  }
  if (!stbi_write_png(path.c_str(), img.width(), img.height(), comp, rgba.data(), img.width() * comp)) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

// ---- random and noise ----

uint64_t Rng::next() {
  // Unsigned overflow wraps by definition, so a seed gives the same sequence on every platform.
  // Changing a constant changes everything drawn from it.
  uint64_t z = (s_ += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

static float lattice(int x, int y, int period, uint32_t seed) {
  // The remainder of a negative number is negative in C++, hence the second step: with period 8,
  // -1 becomes 7. This wrapping makes the noise tile; period must be positive.
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  uint32_t hsh = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  hsh = (hsh ^ (hsh >> 13)) * 1274126177u;
  return float((hsh ^ (hsh >> 16)) & 0xffffff) / float(0xffffff);
}

float valueNoise(float x, float y, int period, uint32_t seed) {
  // floor instead of a cast keeps cells continuous below zero: -0.25 lies in cell -1 at fraction
  // 0.75.
  int ix = int(std::floor(x)), iy = int(std::floor(y));
  float fx = x - float(ix), fy = y - float(iy);
  // Smoothstep has zero slope at both ends, which hides the cell borders: 0.25 becomes 0.156.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = lattice(ix, iy, period, seed), b = lattice(ix + 1, iy, period, seed);
  float c = lattice(ix, iy + 1, period, seed), d = lattice(ix + 1, iy + 1, period, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

}  // namespace assetgen
