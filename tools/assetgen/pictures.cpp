// Every picture of the game, drawn from the shared widgets.
//
//   helpers · backgrounds · HUD and notices · popups and help · shared buttons
//   · menu pages · level icons and dots · bike cards and hints · stars and results
//   · start-up, loading, promo and ads · older screens · 3D surfaces

#include "pictures.h"

#include <cmath>
#include <cstdio>

#include "bike_side.h"
#include "level_looks.h"

namespace assetgen {

namespace {

using Draw = std::function<void(Image&, const Fonts&)>;
// Used to turn degrees into radians in tiltedBike and an angle into a share of a full turn in
// rays.
constexpr float kPi = 3.14159265358979f;

// ---- helpers ----

TextStyle titleStyle(float size, float maxWidth) {
  // Outline and shadow grow with the letters but never drop below 2 px, so small titles keep a
  // visible edge. Size 38 gives an outline of 2.66, while size 20 would give 1.4 and is raised to
  // 2.
  TextStyle ts;
  ts.size = size;
  ts.maxWidth = maxWidth;
  ts.color = pal::cream;
  ts.outline = std::max(2.0f, size * 0.07f);
  ts.outlineColor = pal::navyDeep;
  ts.shadow = std::max(2.0f, size * 0.06f);
  ts.shadowColor = Rgba{0, 0, 0, 0.55f};
  return ts;
}

// Sets size and colour only. Width limit, outline, alignment and line gap keep the defaults of
// TextStyle, so callers that need them set them on the returned copy.
TextStyle bodyStyle(float size, Rgba c = pal::cream) {
  TextStyle ts;
  ts.size = size;
  ts.color = c;
  return ts;
}

// A ribbon banner: orange band with folded navy ends and a word on it.
void ribbon(Image& img, const Fonts& f, const std::string& text, Rgba base = pal::orange) {
  float W = float(img.width()), H = float(img.height());
  // All measures follow the height, so ribbons of different widths keep the same ends. At 560 ×
  // 110 the margin is 11, the tail 49.5, and the band runs from x 60.5 over a width of 439.
  float m = H * 0.1f, tail = H * 0.45f;
  Shape left = polygon({{m, H * 0.3f},
                        {m + tail * 1.4f, H * 0.3f},
                        {m + tail * 1.4f, H - m},
                        {m, H - m},
                        {m + tail * 0.5f, H * 0.62f}});
  Shape right = polygon({{W - m, H * 0.3f},
                         {W - m - tail * 1.4f, H * 0.3f},
                         {W - m - tail * 1.4f, H - m},
                         {W - m, H - m},
                         {W - m - tail * 0.5f, H * 0.62f}});
  // The tails are painted before the band because they run on under it: at 560 × 110 the left one
  // reaches x 80.3 while the band starts at 60.5, so the join is hidden. The darker shade makes
  // them look folded behind.
  img.fill(rasterize(img.width(), img.height(), unite(left, right)), shade(base, -0.45f));
  Box band{m + tail, m, W - 2 * (m + tail), H - m * 2.6f};
  Shape bandShape = roundRect(band.x, band.y, band.w, band.h, H * 0.08f);
  Mask bm = rasterize(img.width(), img.height(), bandShape);
  // The shadow goes down before the fill made from the same mask; in the other order it would
  // darken the band itself.
  img.shadow(bm, 5, 0, 4, Rgba{0, 0, 0, 0.4f});
  img.fill(bm, vgradient(band.y, shade(base, 0.2f), band.y + band.h, shade(base, -0.12f)));
  // Taking the shape shrunk by 3 px out of the full shape leaves a rim 3 px wide that lies wholly
  // inside the edge. Most rims among these pictures are made this way.
  img.fill(rasterize(img.width(), img.height(), subtract(bandShape, inflate(bandShape, -3))),
           shade(base, -0.4f));
  drawText(img, f.bold, text, W * 0.5f, band.cy(), titleStyle(band.h * 0.52f, band.w * 0.88f));
}

// The game's logo: "STUNT BIKE" stacked, tilted, outlined, with a speed swoosh.
void logo(Image& img, const Fonts& f, float scale) {
  float W = float(img.width()), H = float(img.height());
  Shape swoosh =
      polygon({{W * 0.06f, H * 0.78f}, {W * 0.94f, H * 0.58f}, {W * 0.9f, H * 0.7f}, {W * 0.12f, H * 0.88f}});
  img.fill(rasterize(img.width(), img.height(), swoosh),
           vgradient(H * 0.58f, pal::orange, H * 0.88f, pal::orangeDark));
  // Only the letters follow scale; the swoosh and the positions of both words follow the image. At
  // 640 × 260 a scale of 1 gives letters of 88.4 px and 0.9 gives 79.6.
  TextStyle ts = titleStyle(H * 0.34f * scale, W * 0.9f);
  // Replaces the outline from titleStyle with one tied to the picture height, so it stays equally
  // heavy when scale shrinks the letters: 9.1 px at a height of 260.
  ts.outline = H * 0.035f;
  drawText(img, f.bold, "STUNT", W * 0.5f, H * 0.28f, ts);
  ts.color = pal::orange;
  drawText(img, f.bold, "BIKE", W * 0.5f, H * 0.6f, ts);
}

void speedLines(Image& img, uint32_t seed, Rgba c, float yFrom, float yTo) {
  // The generator starts from the caller's seed on each call, so the same seed and size give the
  // same lines on every run. Adding or removing a draw in the loop shifts all the numbers after it
  // and changes the picture.
  Rng rng(seed);
  float W = float(img.width()), H = float(img.height());
  for (int i = 0; i < 14; ++i) {
    // Lines may start up to a tenth of the width left of the picture and end beyond its right
    // side, so the streaks do not all begin inside the frame. Each climbs by 8 % of its length,
    // about 41 px for the longest on a 1280 px picture.
    float y = H * rng.range(yFrom, yTo), x = W * rng.range(-0.1f, 0.8f), len = W * rng.range(0.15f, 0.4f);
    img.fill(rasterize(img.width(), img.height(),
                       segment({x, y}, {x + len, y - len * 0.08f}, H * rng.range(0.004f, 0.012f))),
             withAlpha(c, rng.range(0.15f, 0.4f)));
  }
}

void diagonalStripes(Image& img, Rgba c, float spacing, float width) {
  float W = float(img.width()), H = float(img.height());
  Shape stripes = [=](float x, float y) {
    // t is the position within one period, measured along x, and the result is negative inside a
    // stripe, as shapes need. With spacing 90 and width 28 the stripe covers t from 31 to 59. The
    // extra hundred periods leave the phase alone but keep the argument positive, because fmod
    // takes the sign of its first operand.
    float t = std::fmod(x + y * 0.6f + spacing * 100, spacing);
    return std::fabs(t - spacing * 0.5f) - width * 0.5f;
  };
  (void)W;
  (void)H;
  img.fill(rasterize(img.width(), img.height(), stripes), c);
}

void confetti(Image& img, uint32_t seed, int count) {
  Rng rng(seed);
  // The pick below uses modulo 6, which has to match the number of entries here: a shorter list
  // would be read past its end, and a longer one would never show its last colours.
  const Rgba colours[] = {pal::orange, pal::gold, pal::green, pal::cream, hex(0x3C8DFF), pal::red};
  float W = float(img.width()), H = float(img.height());
  for (int i = 0; i < count; ++i) {
    float x = rng.range(0, W), y = rng.range(0, H), s = rng.range(6, 16);
    // The piece is s wide and 0.4 s high, centred on x, y, and turned about that same point, so it
    // stays where it was thrown. Angles up to 180 cover all positions, since a half turn maps a
    // rectangle onto itself.
    Shape piece =
        rotate(roundRect(x - s * 0.5f, y - s * 0.2f, s, s * 0.4f, s * 0.1f), x, y, rng.range(0, 180));
    img.fill(rasterize(img.width(), img.height(), piece),
             withAlpha(colours[rng.next() % 6], rng.range(0.5f, 0.9f)));
  }
}

// Rays from a point (victory screens).
void rays(Image& img, float cx, float cy, Rgba c, int n) {
  Shape r = [=](float x, float y) {
    // The angle becomes a count of sectors from -n/2 to n/2. Because n is whole, both sides of the
    // jump in atan2 have the same fraction and no seam shows at the left of the centre.
    float a = std::atan2(y - cy, x - cx) / (2 * kPi) * float(n);
    // floor keeps the fraction between 0 and 1 for negative angles too: -0.25 becomes 0.75, where
    // a truncating cast would leave it negative.
    float t = a - std::floor(a);
    // A ray fills 0.44 of its sector. The factor at the end is the sector's arc length, which
    // turns the fraction into pixels so that edges are smoothed alike at any radius. For 18 rays
    // at radius 100 the sector is 34.9 px wide and the ray about 15.
    return (std::fabs(t - 0.5f) - 0.22f) * std::hypot(x - cx, y - cy) * 6.28f / float(n);
  };
  img.fill(rasterize(img.width(), img.height(), r), c);
}

void navyBackdrop(Image& img) {
  float H = float(img.height());
  // clear replaces the whole picture, so this has to be the first thing a background draws;
  // stripes, rays or text laid down earlier would be lost.
  img.clear(vgradient(0, pal::navyLight, H, pal::navyDeep));
  img.fill(blur(rasterize(img.width(), img.height(), circle(float(img.width()) * 0.5f, H * 0.45f, H * 0.45f)),
                H * 0.2f),
           withAlpha(hex(0x3A62A0), 0.35f));
}

// Bike at an angle, for wheelies and jumps.
void tiltedBike(Image& img, float x, float groundY, float length, const BikeLook& look, float deg) {
  // The bike is first drawn upright on a layer of its own, so that turning it does not turn what
  // is already in img.
  Image layer(img.width(), img.height());
  drawBike(layer, x, groundY, length, look);
  // Rotate by resampling the layer (nearest-of-bilinear is enough at this size).
  float cx = x + length * 0.2f, cy = groundY;
  // Sampling with the opposite turn makes a negative angle lift the nose.
  float c = std::cos(-deg * kPi / 180), s = std::sin(-deg * kPi / 180);
  // The pivot set above lies a fifth of the bike's length in from x, on the ground line, and is
  // the one point that stays put. For x 100 and length 300 it is at x 160.
  Image out(img.width(), img.height());
  for (int y = 0; y < img.height(); ++y)
    for (int xx = 0; xx < img.width(); ++xx) {
      float dx = float(xx) + 0.5f - cx, dy = float(y) + 0.5f - cy;
      // For each target pixel this finds the place in the upright layer it came from, so the
      // result has no holes. At -18 degrees a target 95.1 right of and 30.9 above the pivot
      // samples the point 100 right of it at ground height, which is how the front rises. The half
      // pixels move between pixel centres and indices.
      float sx = cx + dx * c - dy * s - 0.5f, sy = cy + dx * s + dy * c - 0.5f;
      // floor and not a plain cast, because a position of -0.3 belongs to cell -1; a cast would
      // give 0 and a negative fraction below.
      int ix = int(std::floor(sx)), iy = int(std::floor(sy));
      float fx = sx - float(ix), fy = sy - float(iy);
      Rgba acc{0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        // The two bits of k select the neighbour: 0 is the pixel itself, 1 the one to its right, 2
        // the one below, 3 the diagonal one.
        int px = ix + (k & 1), py = iy + (k >> 1);
        // Neighbours outside the layer add nothing, which has the same effect as a transparent
        // border: a bike cut by the edge fades out and no pixel outside the image is read.
        if (px < 0 || py < 0 || px >= img.width() || py >= img.height()) continue;
        // The four weights add up to 1. With fx 0.25 and fy 0.5 they are 0.375, 0.125, 0.375 and
        // 0.125.
        float wgt = ((k & 1) ? fx : 1 - fx) * ((k >> 1) ? fy : 1 - fy);
        Rgba p = layer.px(px, py);
        acc = {acc.r + p.r * wgt, acc.g + p.g * wgt, acc.b + p.b * wgt, acc.a + p.a * wgt};
      }
      out.px(xx, y) = acc;
    }
  for (int y = 0; y < img.height(); ++y)
    for (int xx = 0; xx < img.width(); ++xx) {
      Rgba s2 = out.px(xx, y);
      Rgba& d = img.px(xx, y);
      // Source over destination, with the colours taken as already multiplied by their alpha: the
      // bike's colour is added unweighted and only the background is scaled by what the bike
      // leaves uncovered. A half covered pixel keeps half of the background.
      d = {s2.r + d.r * (1 - s2.a), s2.g + d.g * (1 - s2.a), s2.b + d.b * (1 - s2.a),
           s2.a + d.a * (1 - s2.a)};
    }
}

Draw iconBtn(std::function<Shape(float, float, float)> ic, std::string label, Rgba base) {
  // Capturing by value is needed: the returned function is stored in the picture list and runs
  // long after the arguments of this call are gone. The same holds for the other functions here
  // that return a Draw.
  return [=](Image& img, const Fonts& f) {
    float W = float(img.width());
    Box b = inset(img, W * 0.06f);
    // The lip is the raised edge below the face, so the icon is centred on the height without it.
    // In a box 120 high the lip is 8.4 and the face 111.6. With no label the icon is 69 px and
    // centred; with one it is 58 px and centred 40 % down, which leaves room for the word.
    float lip = std::max(3.0f, b.h * 0.07f);
    float iy = label.empty() ? b.y + (b.h - lip) * 0.5f : b.y + (b.h - lip) * 0.4f;
    float is = (b.h - lip) * (label.empty() ? 0.62f : 0.52f);
    iconButton(img, f, ic(b.cx(), iy, is), label, base);
  };
}

Draw wordBtn(std::string label, Rgba base) {
  return [=](Image& img, const Fonts& f) {
    // The margin follows the shorter side, so a wide button does not lose height to it: 380 × 140
    // gets 9.8 px all round.
    labelButton(img, f, inset(img, std::min(img.width(), img.height()) * 0.07f), label, base);
  };
}

// A wide button with an icon at the left and a word beside it.
Draw iconWordBtn(std::function<Shape(float, float, float)> ic, std::string label, Rgba base) {
  return [=](Image& img, const Fonts& f) {
    Box b = inset(img, std::min(img.width(), img.height()) * 0.08f);
    float lip = std::max(3.0f, b.h * 0.07f);
    // The corner radius is 30 % of the height but stops at 30 px, so tall buttons do not turn into
    // pills.
    buttonFace(img, b, base, std::min(b.h * 0.3f, 30.0f));
    float ih = (b.h - lip);
    drawIcon(img, ic(b.x + ih * 0.62f, b.y + ih * 0.5f, ih * 0.62f), pal::cream, 2);
    TextStyle ts = bodyStyle(ih * 0.4f);
    ts.maxWidth = b.w - ih * 1.4f;
    ts.outline = 1.2f;
    ts.outlineColor = shade(base, -0.55f);
    // The word is centred in the space right of the icon, from 1.15 face heights in to 0.1 before
    // the right edge. For a box 280 wide with a face 70 high that space runs from 80.5 to 273, its
    // centre is 176.75, and the width limit of 182 stays inside it.
    drawText(img, f.bold, label, b.x + ih * 1.15f + (b.w - ih * 1.25f) * 0.5f, b.y + ih * 0.5f, ts);
  };
}

// ---- backgrounds ----

void menuBackground(Image& img, const Fonts&) {
  outdoorScene(img, 11, true);
  float W = float(img.width()), H = float(img.height());
  Shape ramp = polygon({{W * 0.08f, H * 0.86f}, {W * 0.3f, H * 0.86f}, {W * 0.3f, H * 0.7f}});
  img.fill(rasterize(img.width(), img.height(), ramp), hex(0x120C1E));
  // The rectangle starts 10 px outside the left edge and ends 10 px beyond the right one, so its
  // smoothed side edges fall outside the picture and no pale column shows. Other full-width bands
  // use the same trick.
  img.fill(rasterize(img.width(), img.height(), roundRect(-10, H * 0.86f, W + 20, H * 0.2f, 0)),
           hex(0x0E0A18));
  Image bikeLayer(img.width(), img.height());
  // A copy, so painting the body dark for the silhouette does not alter the look that the cards
  // and other pictures draw from.
  BikeLook sil = bikeLook(1);
  sil.body = hex(0x120C1E);
  // The ground line passed here is at 0.56 of the height while the top of the ramp is at 0.7, and
  // the bike starts right of the ramp's end, so it hangs in the air. The negative angle raises its
  // front.
  tiltedBike(img, W * 0.42f, H * 0.56f, W * 0.2f, sil, -18);
  speedLines(img, 3, pal::cream, 0.45f, 0.62f);
}

void levelPageBackground(Image& img, const Fonts&) {
  navyBackdrop(img);
  // Has to follow navyBackdrop, which repaints every pixel. The low alpha lets the backdrop's
  // gradient and glow show through the stripes.
  diagonalStripes(img, withAlpha(pal::navyLight, 0.35f), 90, 28);
  float W = float(img.width()), H = float(img.height());
  img.fill(rasterize(img.width(), img.height(),
                     polygon({{0, H * 0.8f}, {W, H * 0.62f}, {W, H * 0.68f}, {0, H * 0.86f}})),
           withAlpha(pal::orange, 0.22f));
}

void garageBackground(Image& img, const Fonts&) {
  float W = float(img.width()), H = float(img.height());
  // The wall gradient is given its end colour at 0.72 of the height, which is where the floor
  // starts.
  img.clear(vgradient(0, hex(0x1A2338), H * 0.72f, hex(0x0C1220)));
  // Each panel is 12 px narrower than a ninth of the picture and shifted by 6, so panels stand 12
  // px apart with 6 px at both ends: at 1280 wide each is about 130 px.
  for (int i = 0; i < 9; ++i)  // wall panels
    img.fill(rasterize(img.width(), img.height(),
                       roundRect(W * float(i) / 9 + 6, H * 0.06f, W / 9 - 12, H * 0.6f, 6)),
             withAlpha(hex(0x22304C), 0.7f));
  img.fill(rasterize(img.width(), img.height(), roundRect(-10, H * 0.72f, W + 20, H * 0.3f, 0)),
           vgradient(H * 0.72f, hex(0x2B3448), H, hex(0x141A26)));
  // The beam widens from 12 % of the width at the ceiling to 56 % at its foot. The pool of light
  // below uses the same left edge, 0.22, and the same 56 %, so the two have to be moved together.
  Shape cone = polygon({{W * 0.44f, 0}, {W * 0.56f, 0}, {W * 0.78f, H * 0.86f}, {W * 0.22f, H * 0.86f}});
  img.fill(blur(rasterize(img.width(), img.height(), cone), 30), withAlpha(hex(0xFFE2B0), 0.16f));
  img.fill(blur(rasterize(img.width(), img.height(),
                          roundRect(W * 0.22f, H * 0.8f, W * 0.56f, H * 0.1f, H * 0.05f)),
                20),
           withAlpha(hex(0xFFE2B0), 0.22f));
  img.fill(rasterize(img.width(), img.height(), roundRect(-10, H * 0.718f, W + 20, 4, 0)),
           withAlpha(pal::orange, 0.8f));
}

void levelSky(Image& img, const Fonts&) { outdoorScene(img, 5, false); }

// ---- HUD and notices ----

Draw hudButton(std::function<Shape(float, float, float)> ic, Rgba accent) {
  return [=](Image& img, const Fonts&) {
    float W = float(img.width());
    Box b = inset(img, W * 0.07f);
    Shape sq = roundRect(b.x, b.y, b.w, b.h, b.w * 0.22f);
    Mask m = rasterize(img.width(), img.height(), sq);
    img.shadow(m, 5, 0, 3, Rgba{0, 0, 0, 0.3f});
    // Both ends of the gradient are 62 % opaque, so the track stays visible through the button,
    // while the rim and the icon are nearly solid to keep it readable.
    img.fill(m, vgradient(b.y, withAlpha(pal::navyLight, 0.62f), b.y + b.h, withAlpha(pal::navyDeep, 0.62f)));
    img.fill(rasterize(img.width(), img.height(), subtract(sq, inflate(sq, -4))),
             withAlpha(pal::cream, 0.9f));
    Shape is = ic(b.cx(), b.cy(), b.w * 0.66f);
    Mask im = rasterize(img.width(), img.height(), is);
    // The icon's mask grown by 3 px goes under the icon itself, giving a dark outline that
    // separates the accent colour from whatever is behind the button.
    img.fill(dilate(im, 3), withAlpha(pal::navyDeep, 0.9f));
    img.fill(im, accent);
  };
}

Draw notice(std::string text, Rgba accent) {
  return [=](Image& img, const Fonts& f) {
    float W = float(img.width()), H = float(img.height());
    Shape burst = star(W * 0.5f, H * 0.5f, H * 0.5f, H * 0.36f, 14);
    (void)burst;
    // The box leaves room above and below because the plate is turned by 4 degrees. At 272 × 122
    // the plate is 250 × 78, its corners move about 9 px up or down and reach some 48 px from the
    // middle, where 61 are available.
    Box b{W * 0.04f, H * 0.16f, W * 0.92f, H * 0.64f};
    Shape plate = roundRect(b.x, b.y, b.w, b.h, b.h * 0.3f);
    Mask pm = rasterize(img.width(), img.height(), rotate(plate, W * 0.5f, H * 0.5f, -4));
    img.shadow(pm, 6, 0, 4, Rgba{0, 0, 0, 0.45f});
    img.fill(pm, vgradient(b.y, shade(accent, 0.15f), b.y + b.h, shade(accent, -0.2f)));
    // The rim must use the same angle and pivot as the plate, or it would slide off its edge. The
    // word drawn afterwards is not turned.
    img.fill(rasterize(img.width(), img.height(),
                       rotate(subtract(plate, inflate(plate, -4)), W * 0.5f, H * 0.5f, -4)),
             pal::cream);
    TextStyle ts = titleStyle(b.h * 0.52f, b.w * 0.86f);
    drawText(img, f.bold, text, W * 0.5f, H * 0.5f, ts);
  };
}

// ---- popups and help ----

// The popups' panels carry no words: titles are images of their own, so they keep their
// proportions when a panel is stretched to the screen's shape.
void plainPanel(Image& img, const Fonts& f) { panel(img, inset(img, 14), f, ""); }

// A full-screen layer, stretched to any screen: one flat colour, so stretching never shows.
Draw veil(Rgba c) {
  return [c](Image& img, const Fonts&) { img.clear(solid(c)); };
}

// The results screens' veil: dark at the top, clearing towards the bottom band where the
// more-games strip shows through.
void resultsVeil(Image& img, const Fonts&) {
  float H = float(img.height());
  // Starts fully transparent, and the fill then stops at 0.86 of the height, so the rest stays
  // clear. In a picture 256 high about 220 rows are tinted, fading from 62 % to 18 % opacity, and
  // some 36 are left empty.
  img.clear(solid(Rgba{0, 0, 0, 0}));
  img.fill(rasterize(img.width(), img.height(), roundRect(0, 0, float(img.width()), H * 0.86f, 0)),
           vgradient(0, withAlpha(pal::navyDeep, 0.62f), H * 0.86f, withAlpha(pal::navyDeep, 0.18f)));
}

// The help card: the four controls with their keys across the top, a tip line, and a
// lower band left clear for the close button, which sits in it at every screen shape;
// the band's ends carry short hints, where the button never reaches.
void helpScreen(Image& img, const Fonts& f) {
  float W = float(img.width()), H = float(img.height());
  Box p = inset(img, 10);
  panel(img, p, f, "");
  // A slim title line, so the card stays low enough to clear the timer on the widest screens.
  drawText(img, f.bold, "HOW TO RIDE", W * 0.5f, 44, titleStyle(38, W * 0.6f));
  img.fill(rasterize(img.width(), img.height(), roundRect(W * 0.3f, 72, W * 0.4f, 4, 2)), pal::orange);
  struct Row {
    std::function<Shape(float, float, float)> ic;
    Rgba c;
    const char* what;
    const char* keys;
  };
  // The entries are lambdas so that all four have the same three arguments: tilt also needs a flag
  // for its direction, which is fixed here, false for back and true for forward.
  const Row rows[4] = {
      {[](float x, float y, float s) { return icon::arrowUp(x, y, s); }, pal::green, "THROTTLE", "Up / W"},
      {[](float x, float y, float s) { return icon::pedal(x, y, s); }, pal::red, "BRAKE", "Down / S"},
      {[](float x, float y, float s) { return icon::tilt(x, y, s, false); }, pal::orange, "LEAN BACK",
       "Left / A"},
      {[](float x, float y, float s) { return icon::tilt(x, y, s, true); }, pal::orange, "LEAN FORWARD",
       "Right / D"},
  };
  // Four equal columns inside the panel. With the card 1040 wide the panel is 1020, a column 255,
  // and the centres are at 137.5, 392.5, 647.5 and 902.5.
  float colW = p.w / 4;
  for (int i = 0; i < 4; ++i) {
    // Vertical positions are plain pixels and not shares of the height: icon square 87 to 149,
    // label at 168, key cap 184 to 216, then the tip at 238. The card's declared size and these
    // numbers belong together.
    float cx = p.x + colW * (float(i) + 0.5f), cy = 118, s = 62;
    Shape sq = roundRect(cx - s * 0.5f, cy - s * 0.5f, s, s, s * 0.22f);
    img.fill(rasterize(img.width(), img.height(), sq), withAlpha(pal::navyLight, 0.8f));
    img.fill(rasterize(img.width(), img.height(), subtract(sq, inflate(sq, -3))), pal::cream);
    Mask im = rasterize(img.width(), img.height(), rows[i].ic(cx, cy, s * 0.66f));
    img.fill(dilate(im, 2.5f), pal::navyDeep);
    img.fill(im, rows[i].c);
    TextStyle ts = bodyStyle(20);
    ts.maxWidth = colW * 0.9f;
    drawText(img, f.bold, rows[i].what, cx, 168, ts);
    // Key caps: the keyboard keys that do the same.
    Box cap{cx - colW * 0.32f, 184, colW * 0.64f, 32};
    Shape capShape = roundRect(cap.x, cap.y, cap.w, cap.h, 8);
    // The same shape 3 px lower in dark grey shows below the cap as its side, which makes it look
    // like a raised key.
    img.fill(rasterize(img.width(), img.height(), translate(capShape, 0, 3)), pal::greyDark);
    img.fill(rasterize(img.width(), img.height(), capShape),
             vgradient(cap.y, pal::cream, cap.y + cap.h, hex(0xD9D3C2)));
    TextStyle ks = bodyStyle(17, pal::navyDeep);
    ks.maxWidth = cap.w * 0.88f;
    drawText(img, f.bold, rows[i].keys, cap.cx(), cap.cy(), ks);
  }
  TextStyle tip = bodyStyle(18, withAlpha(pal::cream, 0.9f));
  tip.maxWidth = p.w * 0.9f;
  drawText(img, f.regular, "Land on both wheels. Flip in the air for a BACK FLIP or a FRONT FLIP!", W * 0.5f,
           238, tip);
  // The lower band is the close button's; its ends, which the button never reaches, carry hints.
  TextStyle hint = bodyStyle(17, withAlpha(pal::cream, 0.75f));
  // Centred 165 px from each end and at most 240 wide, the hints stay within 45 to 285 and, on a
  // card 1040 wide, 755 to 995. That leaves 470 px free in the middle for the close button, whose
  // picture is 320 wide.
  hint.maxWidth = 240;
  drawText(img, f.regular, "Pause: P or Esc", 165, H * 0.78f, hint);
  drawText(img, f.regular, "Retry a crash: R", W - 165, H * 0.78f, hint);
}

// ---- menu pages ----

void scoreBox(Image& img, const Fonts& f) {
  float W = float(img.width()), H = float(img.height());
  // The radius is half of the height left inside the 8 px margins, which makes the ends full half
  // circles: 35 for a box 86 high.
  pill(img, inset(img, 8), withAlpha(pal::navy, 0.95f), (H - 16) * 0.5f);
  float s = H * 0.6f;
  Shape st = icon::starShape(H * 0.55f, H * 0.5f, s);
  img.fill(rasterize(img.width(), img.height(), inflate(st, 2)), pal::orangeDark);
  img.fill(rasterize(img.width(), img.height(), st), pal::gold);
  TextStyle ts = bodyStyle(H * 0.2f, withAlpha(pal::cream, 0.7f));
  ts.align = TextStyle::Left;
  // The word starts just right of the star and sits at 30 % of the height, so the lower part of
  // the pill stays empty for the number shown over it.
  drawText(img, f.bold, "SCORE", H * 0.98f, H * 0.3f, ts);
  (void)W;
}

void translucentPanel(Image& img, const Fonts&) {
  Box b = inset(img, 14);
  Shape s = roundRect(b.x, b.y, b.w, b.h, 30);
  img.fill(rasterize(img.width(), img.height(), s),
           vgradient(b.y, withAlpha(pal::navy, 0.8f), b.y + b.h, withAlpha(pal::navyDeep, 0.88f)));
  img.fill(rasterize(img.width(), img.height(), subtract(s, inflate(s, -4))), withAlpha(pal::orange, 0.85f));
}

// The menu's top and bottom bands. The screen centres a band on its anchor, which sits a fixed share
// of the height from the edge; the band itself fills the outer three quarters of the picture and the
// inner quarter is clear, so its inner edge stays where it was while its outer edge reaches past the
// screen's edge at every aspect ratio.
void band(Image& img, bool top) {
  float W = float(img.width()), H = float(img.height());
  // For a picture 192 high the top band covers 0 to 144 and the bottom band 48 to 192; the
  // remaining 48 rows are never painted and stay clear.
  float b0 = top ? 0 : H * 0.25f, b1 = top ? H * 0.75f : H;
  Shape body = roundRect(-10, b0, W + 20, b1 - b0, 0);
  img.fill(rasterize(img.width(), img.height(), body),
           vgradient(b0, top ? pal::navyDeep : pal::navy, b1, top ? pal::navy : pal::navyDeep));
  // The orange line lies on the inner edge but inside the band: 136 to 144 for the top one, 48 to
  // 56 for the bottom one.
  float y = top ? b1 - 8 : b0;
  img.fill(rasterize(img.width(), img.height(), roundRect(-10, y, W + 20, 8, 0)), pal::orange);
  Shape stripes = [=](float x, float yy) {
    const float spacing = 60, width = 16;
    float t = std::fmod(x + yy * 0.6f + spacing * 100, spacing);
    // The larger of two signed distances is their overlap, so the stripes are cut off at the
    // band's edge. Without this they would also be painted over the quarter that has to stay
    // clear.
    return std::max(std::fabs(t - spacing * 0.5f) - width * 0.5f, body(x, yy));
  };
  img.fill(rasterize(img.width(), img.height(), stripes), withAlpha(pal::navyLight, 0.25f));
}

void bikeStage(Image& img, const Fonts&) {
  float W = float(img.width()), H = float(img.height());
  Shape disc = [=](float x, float y) {
    // Dividing by the two radii turns the ellipse into a unit circle. Multiplying back by the
    // vertical radius gives true pixels at the top and bottom only; at the sides distances are
    // stretched. At 900 × 160 the radii are 414 and 57.6, so the 4 px rim is about 29 px wide at
    // the left and right ends, which looks like a disc seen at a low angle.
    float dx = (x - W * 0.5f) / (W * 0.46f), dy = (y - H * 0.5f) / (H * 0.36f);
    return (std::sqrt(dx * dx + dy * dy) - 1) * H * 0.36f;
  };
  img.fill(blur(rasterize(img.width(), img.height(), inflate(disc, 10)), 14), withAlpha(pal::orange, 0.35f));
  img.fill(rasterize(img.width(), img.height(), disc),
           vgradient(H * 0.14f, hex(0x3A4A6A), H * 0.86f, hex(0x1A2236)));
  img.fill(rasterize(img.width(), img.height(), subtract(disc, inflate(disc, -4))), pal::orange);
}

// ---- level icons and dots ----

Draw levelIcon(int n, bool locked) {
  return [=](Image& img, const Fonts& f) {
    Box b = inset(img, float(img.width()) * 0.06f);
    float lip = std::max(3.0f, b.h * 0.07f);
    float fh = b.h - lip;
    char num[8];
    std::snprintf(num, sizeof num, "%d", n);
    // An unlocked level shows its number large with the word below it; a locked one gives that
    // place to the padlock and moves the number into the line of text, so it can still be told
    // apart.
    if (!locked) {
      buttonFace(img, b, pal::green, b.w * 0.2f);
      TextStyle ts = titleStyle(fh * 0.5f, b.w * 0.8f);
      ts.outlineColor = pal::greenDark;
      drawText(img, f.bold, num, b.cx(), b.y + fh * 0.44f, ts);
      TextStyle lv = bodyStyle(fh * 0.13f);
      lv.outline = 1;
      lv.outlineColor = pal::greenDark;
      drawText(img, f.bold, "LEVEL", b.cx(), b.y + fh * 0.82f, lv);
    } else {
      buttonFace(img, b, pal::grey, b.w * 0.2f);
      drawIcon(img, icon::lock(b.cx(), b.y + fh * 0.44f, fh * 0.52f), pal::greyDark, 0);
      TextStyle lv = bodyStyle(fh * 0.15f, hex(0x2F3440));
      drawText(img, f.bold, "LEVEL " + std::string(num), b.cx(), b.y + fh * 0.84f, lv);
    }
  };
}

Draw pageDots(int current) {
  return [=](Image& img, const Fonts&) {
    float W = float(img.width()), H = float(img.height());
    for (int i = 1; i <= 5; ++i) {
      // Each dot is centred in a fifth of the width: 22, 66, 110, 154 and 198 for a picture 220
      // wide. The centres do not depend on current, so a dot grows in place as the page changes.
      float cx = W * (float(i) - 0.5f) / 5.0f, cy = H * 0.5f;
      float r = i == current ? H * 0.34f : H * 0.24f;
      Mask m = rasterize(img.width(), img.height(), circle(cx, cy, r));
      img.shadow(m, 2, 0, 2, Rgba{0, 0, 0, 0.35f});
      // A disc 2 px larger goes between the shadow and the dot, and what remains visible of it is
      // a thin dark edge.
      img.fill(rasterize(img.width(), img.height(), circle(cx, cy, r + 2)), pal::navyDeep);
      img.fill(m, i == current ? pal::orange : withAlpha(pal::grey, 0.9f));
    }
  };
}

// ---- bike cards and hints ----

Draw bikeCard(int k) {
  return [=](Image& img, const Fonts& f) {
    const BikeLook& look = bikeLook(k);
    // Read when the card is drawn and not when it is listed. By then main has run loadBikeSheets,
    // which must have succeeded for these figures to exist.
    const BikeSheet& sheet = bikeSheet(k);
    Box b = inset(img, 12);
    panel(img, b, f, look.name, 24);
    TextStyle tag = bodyStyle(18, withAlpha(pal::cream, 0.65f));
    tag.align = TextStyle::Right;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d / 8", k);
    drawText(img, f.bold, buf, b.x + b.w - 18, b.y + 84, tag);
    // The bike itself, side on, at one scale for all eight cards so their sizes compare.
    float floorY = b.y + b.h * 0.655f;
    // A blurred bar 10 px thick, centred on the floor line, gives the glow under the wheels; the
    // bike is drawn afterwards with the same floorY and so stands in it.
    img.fill(blur(rasterize(img.width(), img.height(), roundRect(b.x + 60, floorY - 5, b.w - 120, 10, 5)), 8),
             withAlpha(pal::orange, 0.3f));
    drawBikeSide(img, k, b.cx(), floorY, 64);
    // Bars from the measured figures: top speed, flip time (shorter is better) and the longest
    // wheelie (grip), each on a fixed scale shared by all eight bikes, with the figure beside it.
    struct Bar {
      const char* name;
      float fill;
      char value[16];
    } bars[3] = {{"SPEED", (sheet.top - 14) / (28 - 14), {}},
                 {"FLIP", (1.5f - sheet.flip) / (1.5f - 0.7f), {}},
                 {"GRIP", sheet.wheelie / 2.0f, {}}};
    // The sheet's top speed is multiplied by 3.6, metres per second to kilometres per hour: 21 is
    // shown as 76 km/h. The bar itself works with the unconverted figure.
    std::snprintf(bars[0].value, sizeof bars[0].value, "%.0f km/h", sheet.top * 3.6f);
    std::snprintf(bars[1].value, sizeof bars[1].value, "%.2f s", sheet.flip);
    std::snprintf(bars[2].value, sizeof bars[2].value, "%.1f s", sheet.wheelie);
    for (int i = 0; i < 3; ++i) {
      // Rows are 8 % of the card's height apart. With a card 336 high starting at y 12 they lie at
      // about 261, 288 and 314.
      float y = b.y + b.h * (0.74f + 0.08f * float(i));
      TextStyle ls = bodyStyle(17);
      ls.align = TextStyle::Left;
      drawText(img, f.bold, bars[i].name, b.x + 34, y, ls);
      // The track begins 120 px in, after the name, and stops 130 px before the right edge. That
      // leaves a column for the figure, which is right-aligned 30 px from the edge.
      Box track{b.x + 120, y - 8, b.w - 250, 16};
      // Each bar runs between fixed ends: a top speed of 14 gives 0 and 28 gives 1, so 21 fills
      // half; a flip of 1.5 s gives 0 and 0.7 s gives 1; a wheelie of 2 s is full. Values outside
      // are cut to 0.06 and 1, so a bar never leaves its track and the weakest is still 16 px long
      // on a track of 266. The printed figure is not cut.
      float fill = std::clamp(bars[i].fill, 0.06f, 1.0f);
      img.fill(rasterize(img.width(), img.height(), roundRect(track.x, track.y, track.w, track.h, 7)),
               withAlpha(pal::navyLight, 0.9f));
      img.fill(rasterize(img.width(), img.height(), roundRect(track.x, track.y, track.w * fill, track.h, 7)),
               pal::orange);
      TextStyle vs = bodyStyle(16, withAlpha(pal::cream, 0.85f));
      vs.align = TextStyle::Right;
      drawText(img, f.bold, bars[i].value, b.x + b.w - 30, y, vs);
    }
  };
}

Draw unlockHint(int level) {
  return [=](Image& img, const Fonts& f) {
    float H = float(img.height());
    Box b = inset(img, 10);
    pill(img, b, pal::navy, b.h * 0.4f);
    drawIcon(img, icon::lock(b.x + b.h * 0.6f, b.cy(), b.h * 0.62f), pal::grey, 2);
    char buf[64];
    // The text is built from level when the picture is drawn, so the number on the hint follows
    // the table in allPictures. The line break splits it over two lines.
    std::snprintf(buf, sizeof buf, "COMPLETE LEVEL %d\nTO UNLOCK", level);
    TextStyle ts = bodyStyle(H * 0.27f);
    ts.maxWidth = b.w - b.h * 1.5f;
    ts.lineGap = 1.2f;
    // The text is centred between the padlock and the right edge. For a pill 500 × 90 the space
    // starts 99 px in and is 392 wide, so the centre is 295 px from the pill's left side; the
    // width limit is 365.
    drawText(img, f.bold, buf, b.x + b.h * 1.1f + (b.w - b.h * 1.2f) * 0.5f, b.cy(), ts);
  };
}

// ---- stars and results ----

Draw starsPicture(int k) {
  return [=](Image& img, const Fonts&) { starRow(img, inset(img, 8), k); };
}

void resultsBackground(Image& img, const Fonts&) {
  navyBackdrop(img);
  // The rays go over the backdrop and under the confetti, which is thrown last so that no piece is
  // tinted by a ray. Colour and alpha are kept close to the navy, as scores are read on top of
  // this.
  rays(img, float(img.width()) * 0.5f, float(img.height()) * 0.3f, withAlpha(pal::navyLight, 0.35f), 18);
  confetti(img, 21, 90);
}

void gameWinBackground(Image& img, const Fonts&) {
  float W = float(img.width()), H = float(img.height());
  img.clear(vgradient(0, hex(0x2A1A4A), H, pal::navyDeep));
  // The rays and the blurred glow below share one centre, half of the width and 0.42 of the
  // height; moving one without the other would leave the beams without a source.
  rays(img, W * 0.5f, H * 0.42f, withAlpha(pal::gold, 0.18f), 24);
  img.fill(blur(rasterize(img.width(), img.height(), circle(W * 0.5f, H * 0.42f, H * 0.22f)), 60),
           withAlpha(pal::gold, 0.35f));
  confetti(img, 33, 140);
}

void resultsBike(Image& img, const Fonts&) {
  float W = float(img.width()), H = float(img.height());
  // Drawn before the bike, so the streaks pass behind it; the menu background does it the other
  // way round and lets them cross the bike.
  speedLines(img, 9, pal::cream, 0.2f, 0.8f);
  tiltedBike(img, W * 0.14f, H * 0.8f, W * 0.7f, bikeLook(1), -10);
}

void scorePanel(Image& img, const Fonts&) {
  Box b = inset(img, 12);
  pill(img, b, withAlpha(pal::navy, 0.95f), 26);
  // Half of the line's 3 px lies above the middle, so it splits the box into two equal parts.
  img.fill(rasterize(img.width(), img.height(), roundRect(b.x + 20, b.cy() - 1.5f, b.w - 40, 3, 1.5f)),
           withAlpha(pal::orange, 0.5f));
}

Draw plainLabel(std::string text, Rgba c) {
  return [=](Image& img, const Fonts& f) {
    TextStyle ts = titleStyle(float(img.height()) * 0.56f, float(img.width()) * 0.92f);
    ts.color = c;
    drawText(img, f.bold, text, float(img.width()) * 0.5f, float(img.height()) * 0.5f, ts);
  };
}

void trophyPicture(Image& img, const Fonts&) {
  float W = float(img.width());
  img.fill(blur(rasterize(img.width(), img.height(), circle(W * 0.5f, W * 0.45f, W * 0.36f)), 20),
           withAlpha(pal::gold, 0.4f));
  // Vertical positions are taken from the width here, so the picture has to be square, as its
  // entry of 260 × 260 is.
  Shape t = icon::trophy(W * 0.5f, W * 0.5f, W * 0.9f);
  Mask m = rasterize(img.width(), img.height(), t);
  img.shadow(m, 6, 0, 5, Rgba{0, 0, 0, 0.45f});
  // The cup's outline enlarged by 4 px is painted between the shadow and the gold, leaving a dark
  // orange edge. The star comes last, on top of the cup.
  img.fill(rasterize(img.width(), img.height(), inflate(t, 4)), pal::orangeDark);
  img.fill(m, vgradient(W * 0.1f, hex(0xFFE58A), W * 0.9f, hex(0xE09A1A)));
  img.fill(rasterize(img.width(), img.height(), icon::starShape(W * 0.5f, W * 0.3f, W * 0.2f)), pal::cream);
}

void gameWinTitle(Image& img, const Fonts& f) {
  float W = float(img.width()), H = float(img.height());
  TextStyle ts = titleStyle(H * 0.5f, W * 0.9f);
  ts.color = pal::gold;
  ts.outline = 5;
  drawText(img, f.bold, "CHAMPION!", W * 0.5f, H * 0.36f, ts);
  TextStyle sub = bodyStyle(H * 0.17f);
  sub.outline = 2;
  sub.outlineColor = pal::navyDeep;
  // The number is plain text. It has to be edited along with the loop that lists the level icons
  // if the count of levels changes.
  drawText(img, f.bold, "ALL 15 LEVELS CLEARED", W * 0.5f, H * 0.82f, sub);
}

// ---- start-up, loading, promo and ads ----

void startupSplash(Image& img, const Fonts& f) {
  navyBackdrop(img);
  float W = float(img.width()), H = float(img.height());
  diagonalStripes(img, withAlpha(pal::navyLight, 0.25f), 120, 40);
  // logo takes its sizes from the whole image it is given, so drawing it straight into the splash
  // would blow it up to the full screen. A layer of its own fixes the size.
  Image logoLayer(720, 300);
  logo(logoLayer, f, 1.0f);
  // Paste the logo layer centred.
  int ox = int(W * 0.5f) - 360, oy = int(H * 0.38f) - 150;
  // Half of the layer's size is taken off above, so at 1280 × 720 it lands at x 280, y 123. The
  // loop has no bounds test, so a splash too small to hold 720 × 300 at that place would be
  // written outside.
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 720; ++x) {
      Rgba s = logoLayer.px(x, y);
      Rgba& d = img.px(ox + x, oy + y);
      // Colours count as multiplied by alpha already, as in tiltedBike, so clear parts of the
      // layer leave the backdrop as it is.
      d = {s.r + d.r * (1 - s.a), s.g + d.g * (1 - s.a), s.b + d.b * (1 - s.a), s.a + d.a * (1 - s.a)};
    }
  drawBike(img, W * 0.38f, H * 0.86f, W * 0.24f, bikeLook(1));
}

void loadingBackground(Image& img, const Fonts& f) {
  navyBackdrop(img);
  float W = float(img.width()), H = float(img.height());
  diagonalStripes(img, withAlpha(pal::navyLight, 0.2f), 120, 40);
  Shape wheel = unite(ring(W * 0.5f, H * 0.42f, 70, 26), ring(W * 0.5f, H * 0.42f, 44, 8));
  // Each bar spans the full diameter, so six of them at steps of 30 degrees show twelve spokes.
  // All are merged into one shape before drawing, so the outline runs round the whole wheel and
  // not round each part.
  for (int i = 0; i < 6; ++i)
    wheel = unite(wheel, rotate(segment({W * 0.5f - 44, H * 0.42f}, {W * 0.5f + 44, H * 0.42f}, 5), W * 0.5f,
                                H * 0.42f, 30.0f * i));
  drawIcon(img, wheel, pal::cream, 4);
  drawText(img, f.bold, "LOADING", W * 0.5f, H * 0.66f, titleStyle(56, W * 0.6f));
  TextStyle tip = bodyStyle(26, withAlpha(pal::cream, 0.8f));
  drawText(img, f.regular, "Tip: lean back on landings to keep the front wheel up.", W * 0.5f, H * 0.78f,
           tip);
}

void loadingWheel(Image& img, const Fonts&) {
  // One centre value serves for x and y, so the wheel is centred only in a square picture. As the
  // picture is spun, an offset from the middle would show as a wobble.
  float W = float(img.width()), c = W * 0.5f;
  Shape tyre = ring(c, c, W * 0.38f, W * 0.14f);
  Shape rim = ring(c, c, W * 0.26f, W * 0.04f);
  Shape spokes = circle(c, c, W * 0.06f);
  // These spokes run from the hub to the rim, a radius and not a diameter, so five steps of 72
  // degrees complete the turn.
  for (int i = 0; i < 5; ++i)
    spokes = unite(spokes, rotate(segment({c, c}, {c, c - W * 0.26f}, W * 0.03f), c, c, 72.0f * i));
  Mask t = rasterize(img.width(), img.height(), tyre);
  img.shadow(t, 4, 0, 3, Rgba{0, 0, 0, 0.4f});
  img.fill(t, hex(0x1C1F26));
  for (int i = 0; i < 12; ++i)  // tread blocks show the spin
    img.fill(
        rasterize(img.width(), img.height(),
                  rotate(roundRect(c - W * 0.03f, c - W * 0.47f, W * 0.06f, W * 0.07f, 2), c, c, 30.0f * i)),
        hex(0x3A3F4A));
  img.fill(rasterize(img.width(), img.height(), unite(rim, spokes)), pal::orange);
}

void studioLogo(Image& img, const Fonts& f) {
  float W = float(img.width()), H = float(img.height());
  drawIcon(img, icon::flag(H * 0.55f, H * 0.5f, H * 0.7f), pal::orange, 3);
  // The name starts one picture height from the left, past the flag, and its limit keeps 0.2 of
  // the height free at the right: at 480 × 160 it runs from 160 to 448 at most.
  TextStyle ts = titleStyle(H * 0.36f, W - H * 1.2f);
  ts.align = TextStyle::Left;
  drawText(img, f.bold, "STUNTBIKE", H * 1.0f, H * 0.42f, ts);
  TextStyle sub = bodyStyle(H * 0.15f, withAlpha(pal::cream, 0.8f));
  sub.align = TextStyle::Left;
  drawText(img, f.bold, "TEAM", H * 1.02f, H * 0.75f, sub);
}

void titleCard(Image& img, const Fonts& f) { logo(img, f, 1.0f); }

void moreGamesPlaceholder(Image& img, const Fonts& f) {
  float W = float(img.width());
  Box b = inset(img, 10);
  Shape s = roundRect(b.x, b.y, b.w, b.h, W * 0.16f);
  Mask m = rasterize(img.width(), img.height(), s);
  img.shadow(m, 6, 0, 4, Rgba{0, 0, 0, 0.4f});
  img.fill(m, vgradient(b.y, pal::navyLight, b.y + b.h, pal::navy));
  img.fill(rasterize(img.width(), img.height(), subtract(s, inflate(s, -5))), pal::orange);
  // Icon and caption are placed down the picture by its width, which fits only a square tile such
  // as the declared 256 × 256.
  drawIcon(img, icon::gamepad(W * 0.5f, W * 0.42f, W * 0.62f), pal::cream, 3);
  TextStyle ts = titleStyle(W * 0.11f, W * 0.8f);
  drawText(img, f.bold, "MORE GAMES", W * 0.5f, W * 0.78f, ts);
}

void moreGamesStrip(Image& img, const Fonts& f) {
  float W = float(img.width()), H = float(img.height());
  img.fill(rasterize(img.width(), img.height(), roundRect(0, 0, W, H, 0)),
           vgradient(0, withAlpha(pal::navy, 0.92f), H, withAlpha(pal::navyDeep, 0.95f)));
  img.fill(rasterize(img.width(), img.height(), roundRect(0, 0, W, 5, 0)), pal::orange);
  TextStyle ts = titleStyle(H * 0.3f, W * 0.3f);
  ts.align = TextStyle::Left;
  drawText(img, f.bold, "MORE GAMES", 40, H * 0.52f, ts);
  for (int i = 0; i < 5; ++i) {
    // At 1280 × 140 the tiles start at 435, are 141 wide and follow each other every 174 px. The
    // fifth ends at about 1272, just inside the strip, so a sixth tile or a larger step would be
    // cut off.
    Box t{W * 0.34f + float(i) * (H * 1.1f + 20), H * 0.14f, H * 0.72f * 1.4f, H * 0.72f};
    Shape s = roundRect(t.x, t.y, t.w, t.h, 14);
    img.fill(rasterize(img.width(), img.height(), s), withAlpha(pal::navyLight, 0.9f));
    img.fill(rasterize(img.width(), img.height(), subtract(s, inflate(s, -3))), withAlpha(pal::orange, 0.8f));
    drawIcon(img, icon::gamepad(t.cx(), t.cy(), t.h * 0.62f), withAlpha(pal::cream, 0.8f), 0);
  }
}

void promoBanner(Image& img, const Fonts& f) {
  float W = float(img.width()), H = float(img.height());
  Box b = inset(img, 10);
  pill(img, b, pal::navy, 26);
  drawIcon(img, icon::gamepad(b.x + b.h * 0.65f, b.cy(), b.h * 0.7f), pal::orange, 2);
  TextStyle ts = titleStyle(H * 0.26f, b.w - b.h * 1.6f);
  drawText(img, f.bold, "TRY OUR\nOTHER GAME", b.x + b.h * 1.3f + (b.w - b.h * 1.4f) * 0.5f, b.cy(), ts);
  (void)W;
}

void feedBackground(Image& img, const Fonts& f) {
  navyBackdrop(img);
  float W = float(img.width()), H = float(img.height());
  TextStyle ts = titleStyle(60, W * 0.6f);
  ts.color = withAlpha(pal::cream, 0.9f);
  drawText(img, f.bold, "MORE GAMES", W * 0.5f, H * 0.14f, ts);
}

void interstitial(Image& img, const Fonts& f) {
  float W = float(img.width()), H = float(img.height());
  img.clear(vgradient(0, hex(0x1F6FB8), H, hex(0x0F2E55)));
  diagonalStripes(img, withAlpha(hex(0xFFFFFF), 0.05f), 140, 50);
  img.fill(
      rasterize(
          img.width(), img.height(),
          polygon(
              {{0, H * 0.78f}, {W * 0.3f, H * 0.7f}, {W * 0.6f, H * 0.74f}, {W, H * 0.66f}, {W, H}, {0, H}})),
      hex(0x6B4A2E));
  // A tipper truck, the hero of the promoted game.
  float tx = W * 0.56f, ty = H * 0.7f;
  // The truck is laid out in fixed pixels from the corner tx, ty and built back to front: bed,
  // cab, window, chassis, wheels. Each part covers the edge of the one before, so the order
  // matters.
  img.fill(rasterize(img.width(), img.height(),
                     polygon({{tx, ty - 150}, {tx + 260, ty - 190}, {tx + 250, ty - 60}, {tx, ty - 60}})),
           pal::gold);
  img.fill(rasterize(img.width(), img.height(), roundRect(tx + 260, ty - 170, 120, 110, 16)), pal::red);
  img.fill(rasterize(img.width(), img.height(), roundRect(tx + 300, ty - 155, 60, 45, 8)), hex(0xBFE6FF));
  img.fill(rasterize(img.width(), img.height(), roundRect(tx - 10, ty - 70, 400, 26, 8)), hex(0x2A2F3A));
  for (float wx : {tx + 50, tx + 170, tx + 330}) {
    img.fill(rasterize(img.width(), img.height(), circle(wx, ty - 30, 44)), hex(0x15171C));
    img.fill(rasterize(img.width(), img.height(), circle(wx, ty - 30, 18)), hex(0x9AA6B8));
  }
  TextStyle tag = bodyStyle(22, pal::navyDeep);
  img.fill(rasterize(img.width(), img.height(), roundRect(40, 34, 70, 36, 8)), pal::gold);
  drawText(img, f.bold, "AD", 75, 52, tag);
  TextStyle from = bodyStyle(28, withAlpha(pal::cream, 0.85f));
  from.align = TextStyle::Left;
  drawText(img, f.bold, "FROM THE MAKERS OF STUNT BIKE", 80, H * 0.24f, from);
  TextStyle title = titleStyle(92, W * 0.5f);
  title.align = TextStyle::Left;
  title.color = pal::gold;
  drawText(img, f.bold, "HILL\nHAULER", 80, H * 0.44f, title);
  // wordBtn fills whatever image it gets, so the button is drawn on its own small image and then
  // pasted in; it looks the same as the buttons of the menus.
  Image btn(340, 110);
  wordBtn("PLAY FREE", pal::green)(btn, f);
  for (int y = 0; y < 110; ++y)
    for (int x = 0; x < 340; ++x) {
      Rgba s = btn.px(x, y);
      // At 1280 × 720 the paste covers x 80 to 420 and y 504 to 614. The loop bounds repeat the
      // size of btn and must change with it.
      Rgba& d = img.px(80 + x, int(H * 0.7f) + y);
      d = {s.r + d.r * (1 - s.a), s.g + d.g * (1 - s.a), s.b + d.b * (1 - s.a), s.a + d.a * (1 - s.a)};
    }
  Shape closeCircle = circle(W - 60, 60, 30);
  img.fill(rasterize(img.width(), img.height(), closeCircle), withAlpha(pal::navyDeep, 0.8f));
  img.fill(rasterize(img.width(), img.height(), icon::cross(W - 60, 60, 40)), pal::cream);
}

void videoCard(Image& img, const Fonts& f) {
  float W = float(img.width()), H = float(img.height());
  outdoorScene(img, 17, false);
  img.fill(rasterize(img.width(), img.height(), roundRect(-10, H * 0.84f, W + 20, H * 0.2f, 0)),
           hex(0x5B4632));
  tiltedBike(img, W * 0.1f, H * 0.62f, W * 0.24f, bikeLook(6), -20);
  // This dark sheet over the whole picture dims the scene and the bike drawn so far; the play
  // disc, the caption and the bar come later and keep their full brightness.
  img.fill(rasterize(img.width(), img.height(), roundRect(0, 0, W, H, 0)), withAlpha(pal::navyDeep, 0.35f));
  Shape disc = circle(W * 0.5f, H * 0.45f, 90);
  Mask dm = rasterize(img.width(), img.height(), disc);
  img.shadow(dm, 10, 0, 6, Rgba{0, 0, 0, 0.5f});
  img.fill(dm, withAlpha(pal::orange, 0.95f));
  // Shifted 8 px right of the disc's centre, because a triangle has most of its area on the left
  // and looks off when its box is centred.
  img.fill(rasterize(img.width(), img.height(), icon::play(W * 0.5f + 8, H * 0.45f, 110)), pal::cream);
  drawText(img, f.bold, "WATCH A SHORT VIDEO", W * 0.5f, H * 0.68f, titleStyle(44, W * 0.7f));
  img.fill(rasterize(img.width(), img.height(), roundRect(40, H - 40, W - 80, 10, 5)),
           withAlpha(pal::cream, 0.35f));
  // A fixed 30 % of the track behind it, 360 of 1200 px at a width of 1280: the card is a still
  // picture, so the bar does not show real progress.
  img.fill(rasterize(img.width(), img.height(), roundRect(40, H - 40, (W - 80) * 0.3f, 10, 5)), pal::orange);
  TextStyle tag = bodyStyle(22, pal::navyDeep);
  img.fill(rasterize(img.width(), img.height(), roundRect(40, 34, 110, 36, 8)), pal::gold);
  drawText(img, f.bold, "VIDEO", 95, 52, tag);
}

// ---- older screens ----

void legacyMenuBg(Image& img, const Fonts& f) {
  levelSky(img, f);
  float W = float(img.width()), H = float(img.height());
  img.fill(rasterize(img.width(), img.height(), roundRect(-10, H * 0.86f, W + 20, H * 0.2f, 0)),
           hex(0x5B4632));
  // The bike's ground line is the same 0.86 of the height at which the ground starts above, so the
  // wheels touch it.
  drawBike(img, W * 0.47f, H * 0.86f, W * 0.24f, bikeLook(3));  // clear of the buttons on either side
}

void legacySettingsBg(Image& img, const Fonts& f) { levelPageBackground(img, f); }

void notSignedIn(Image& img, const Fonts& f) {
  float W = float(img.width()), H = float(img.height());
  // A radius of half the width rounds the short ends completely: at 72 × 168 the shape is 64 × 160
  // with a radius of 32.
  Shape p = roundRect(4, 4, W - 8, H - 8, (W - 8) * 0.5f);
  img.fill(rasterize(img.width(), img.height(), p), pal::red);
  TextStyle ts = bodyStyle(W * 0.7f);
  drawText(img, f.bold, "!", W * 0.5f, H * 0.5f, ts);
}

void copyrightLine(Image& img, const Fonts& f) {
  TextStyle ts = bodyStyle(float(img.height()) * 0.6f, withAlpha(pal::cream, 0.85f));
  ts.maxWidth = float(img.width()) * 0.96f;
  drawText(img, f.regular, "© STUNTBIKE TEAM", float(img.width()) * 0.5f, float(img.height()) * 0.5f, ts);
}

void productionLine(Image& img, const Fonts& f) {
  TextStyle ts = bodyStyle(float(img.height()) * 0.3f);
  ts.maxWidth = float(img.width()) * 0.92f;
  ts.outline = 2;
  ts.outlineColor = pal::navyDeep;
  drawText(img, f.bold, "A STUNTBIKE TEAM\nPRODUCTION", float(img.width()) * 0.5f, float(img.height()) * 0.5f,
           ts);
}

void mascot(Image& img, const Fonts& f) {
  float W = float(img.width()), H = float(img.height());
  float cx = W * 0.5f, cy = H * 0.42f, r = H * 0.3f;
  // The rectangle is 1.7 radii high where the circle needs 2, so the overlap cuts the bottom flat
  // like the rim of a helmet. At a height of 320 the radius is 96 and about 29 px are cut off.
  Shape helmet = intersect(circle(cx, cy, r), roundRect(cx - r, cy - r, 2 * r, r * 1.7f, 0));
  Mask hm = rasterize(img.width(), img.height(), helmet);
  img.shadow(hm, 5, 0, 4, Rgba{0, 0, 0, 0.4f});
  img.fill(hm, vgradient(cy - r, shade(pal::orange, 0.2f), cy + r, pal::orangeDark));
  // The visor reaches from 0.2 radii left of the centre to 0.95 right of it, which makes the
  // helmet look to the right.
  img.fill(rasterize(img.width(), img.height(),
                     roundRect(cx - r * 0.2f, cy - r * 0.25f, r * 1.15f, r * 0.5f, r * 0.2f)),
           pal::navyDeep);
  img.fill(rasterize(img.width(), img.height(),
                     segment({cx - r * 0.8f, cy - r * 0.6f}, {cx + r * 0.3f, cy - r * 0.9f}, r * 0.12f)),
           pal::cream);
  TextStyle ts = titleStyle(H * 0.14f, W * 0.9f);
  drawText(img, f.bold, "STUNTBIKE TEAM", cx, H * 0.88f, ts);
}

Draw legacyBike() {
  return [](Image& img, const Fonts&) {
    float W = float(img.width()), H = float(img.height());
    tiltedBike(img, W * 0.15f, H * 0.74f, W * 0.75f, bikeLook(4), -32);
  };
}

// ---- 3D surfaces ----

void trackSurface(Image& img, const Fonts&) {
  int w = img.width(), h = img.height();
  Rng rng(101);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float fy = float(y) / float(h);
      // The third argument is the count of noise cells across the width, 512 / 16 = 32. Change the
      // divisor and this argument together, because the noise has to meet itself at the right edge
      // for the strip to tile.
      float n = valueNoise(float(x) / 16.0f, float(y) / 16.0f, w / 16, 7);
      // One random number for each pixel, taken row by row. Swapping the loops or adding another
      // draw would change the grain of the whole picture.
      float grain = rng.uniform();
      Rgba asphalt = mix(hex(0x3A3D44), hex(0x50545C), n * 0.6f + grain * 0.4f);
      Rgba dirt = mix(hex(0x7A5534), hex(0x9A7048), n * 0.5f + grain * 0.5f);
      float edge = 0.16f + 0.04f * valueNoise(float(x) / 24.0f, 3.5f, w / 24, 9);
      // One edge value is used for both sides of a column, so the dirt borders at the top and
      // bottom are equally wide and wander together.
      Rgba c = (fy < edge || fy > 1 - edge) ? dirt : asphalt;
      // Integer division numbers blocks of 48 px, and the even ones are painted: 0 to 47 is a
      // dash, 48 to 95 a gap. In a strip 128 high the height test leaves 7 rows, 61 to 67. Mixing
      // at 0.8 lets some of the asphalt's grain show through the paint.
      if (std::fabs(fy - 0.5f) < 0.025f && (x / 48) % 2 == 0) c = mix(c, pal::cream, 0.8f);
      img.px(x, y) = c;
    }
}

void grassSurface(Image& img, const Fonts&) {
  int w = img.width(), h = img.height();
  Rng rng(202);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Broad patches of 32 px and fine ones of 8 px are weighted 0.6 and 0.4, and the sum is then
      // weighted 0.8 against 0.2 for the grain. The weights add up to 1 both times, so the mix
      // between the two greens does not overshoot.
      float n = valueNoise(float(x) / 32.0f, float(y) / 32.0f, w / 32, 3) * 0.6f +
                valueNoise(float(x) / 8.0f, float(y) / 8.0f, w / 8, 4) * 0.4f;
      img.px(x, y) = mix(hex(0x3E8E3A), hex(0x6CC04A), n * 0.8f + rng.uniform() * 0.2f);
    }
}

void rampSurface(Image& img, const Fonts&) {
  float W = float(img.width()), H = float(img.height());
  img.clear(solid(pal::navyDeep));
  // Chevrons pointing along the ramp; the period divides the width so it tiles.
  float period = W / 4;
  Shape chev = [=](float x, float y) {
    // Rows further from the middle get a larger phase, up to 51 px at the edges of a picture 128
    // high, which bends straight bars into chevrons with the tip towards larger x.
    float t = std::fmod(x + std::fabs(y - H * 0.5f) * 0.8f, period);
    // Orange takes 0.44 of each period, about 28 of 64 px at a width of 256, and navy shows in
    // between.
    return std::fabs(t - period * 0.5f) - period * 0.22f;
  };
  img.fill(rasterize(img.width(), img.height(), chev), pal::orange);
  // The cream edges are painted after the chevrons, which run the full height, and so cut them off
  // cleanly.
  img.fill(rasterize(img.width(), img.height(), roundRect(0, 0, W, H * 0.08f, 0)), pal::cream);
  img.fill(rasterize(img.width(), img.height(), roundRect(0, H * 0.92f, W, H * 0.08f, 0)), pal::cream);
}

void woodSurface(Image& img, const Fonts&) {
  int w = img.width(), h = img.height();
  int planks = 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The row times 4 divided by the height gives the plank, and the remainder on the next line
      // the place within it. In 256 rows a plank has 64: row 70 is in plank 1 at 24 / 256, about
      // 0.09 of the way down. Multiplying first keeps this exact in integers.
      int p = y * planks / h;
      float fy = float(y * planks % h) / float(h);
      // The plank number shifts the noise by 17 for each plank, so neighbours do not show the same
      // grain. The divisors 40 and 3 stretch the pattern along the plank.
      float grain = valueNoise(float(x) / 40.0f, float(y) / 3.0f + float(p) * 17, w / 40, 11);
      // The sine makes three whole turns over the width, so its phase at the right edge meets the
      // one at the left. The grain bends the lines so they do not look ruled.
      float rings = 0.5f + 0.5f * std::sin((float(x) / float(w) * 6.2832f * 3) + grain * 5);
      Rgba c = mix(hex(0x8A5A32), hex(0xB9834E), rings * 0.6f + grain * 0.4f);
      if (fy < 0.03f || fy > 0.97f) c = hex(0x4A2E18);
      img.px(x, y) = c;
    }
}

void metalSurface(Image& img, const Fonts&) {
  float W = float(img.width());
  img.clear(vgradient(0, hex(0x9AA3B0), W, hex(0x7A8392)));
  float cell = W / 8;
  Shape plate = [=](float x, float y) {
    // Coordinates relative to the middle of a cell. Eight cells fit the width exactly, so the
    // pattern continues across the seams.
    float cx = std::fmod(x, cell) - cell * 0.5f, cy = std::fmod(y, cell) - cell * 0.5f;
    // 0.94 and 0.34 are about the cosine and sine of 20 degrees, so the diamond lies slanted. The
    // factor 3.2 on the second axis makes it about three times as long as it is wide.
    float d = std::fabs(cx * 0.94f + cy * 0.34f) + std::fabs(cy * 0.94f - cx * 0.34f) * 3.2f;
    // The sum above grows about 3.35 times faster than the true distance, the root of 1 + 3.2
    // squared. Multiplying by 0.3 brings it back to roughly one per pixel, which the smoothing of
    // edges relies on.
    return (d - cell * 0.55f) * 0.3f;
  };
  // A dark copy 1 px right and 2 px down goes under the light one, so the diamonds look raised.
  img.fill(rasterize(img.width(), img.height(), translate(plate, 1, 2)), withAlpha(hex(0x4A5262), 0.8f));
  img.fill(rasterize(img.width(), img.height(), plate), hex(0xC4CCD6));
}

void finishSurface(Image& img, const Fonts&) {
  // The check size comes from the height, so it needs at least 4 rows to avoid a division by zero.
  // At 256 × 128 it is 32 px, giving 8 by 4 checks; both counts are even, so the colours still
  // alternate where copies meet.
  int w = img.width(), h = img.height(), cell = h / 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.px(x, y) = ((x / cell + y / cell) % 2 == 0) ? hex(0xF7F2E4) : hex(0x111318);
}

void skySurface(Image& img, const Fonts&) {
  img.clear(vgradient(0, pal::skyTop, float(img.height()), pal::skyBottom));
}

void dirtParticle(Image& img, const Fonts&) {
  float W = float(img.width());
  // A radius of 0.3 of the width plus a soft edge of 0.1 lets the speck fade out before the
  // border, so no square shows around a particle.
  img.fill(blur(rasterize(img.width(), img.height(), circle(W * 0.5f, W * 0.5f, W * 0.3f)), W * 0.1f),
           hex(0x8A6440));
}

Picture P(std::string name, int w, int h, std::string shows, std::string usedBy, Draw draw,
          bool opaque = false) {
  // The braces fill Picture in the order its fields are declared, where opaque comes before draw.
  // The parameters have them the other way round so that opaque can have a default and be left out
  // for pictures with transparency.
  return Picture{std::move(name), w, h, std::move(shows), std::move(usedBy), opaque, std::move(draw)};
}

using IconFn = std::function<Shape(float, float, float)>;
// Turns a plain icon function into a std::function. It accepts only functions whose full signature
// is three floats: default arguments are not part of a function pointer's type, so icons with
// further parameters, such as tilt or cross, are wrapped in lambdas instead.
IconFn I(Shape (*f)(float, float, float)) { return f; }

}  // namespace

// Only lists the pictures: each entry carries its drawing function, which writePictures runs later
// for the names it selects. A name is also the file path below textures/, and main refuses
// duplicates. The order here is the order in the manifest and in the resource table, so moving an
// entry changes both files.
std::vector<Picture> allPictures() {
  std::vector<Picture> v;
  // Backgrounds (names fixed by the menu code for its 3D backdrop).
  v.push_back(P("bg", 1280, 720, "sunset sky, hills, ramp and a jumping bike silhouette",
                "MenuNew: `menubg` main texture on the main page (MenuPage.menuin)", menuBackground, true));
  // The last argument marks a picture as opaque and is handed to writePng. It belongs only on
  // pictures that paint each of their pixels, as the backgrounds do.
  v.push_back(P("commonbg", 1280, 720, "navy backdrop with diagonal stripes",
                "MenuNew: `menubg` main texture while leaving the main page (MenuPage.menuout)",
                levelPageBackground, true));
  v.push_back(P("upgradebg", 1280, 720, "garage wall with a spotlight on the floor",
                "MenuNew: `menubg` main texture on the bike page (MenuPage.upgradein)", garageBackground,
                true));
  v.push_back(P("backgrounds/level_sky", 1280, 720, "day sky with sun, clouds and green hills",
                "level scenes: backdrop behind the track", levelSky, true));
  // The level looks' skies, each drawn for quads 240 m wide and tall (see level_looks.h).
  v.push_back(P("backgrounds/meadow_sky", 1280, 720, "day sky, clouds, green hills with trees",
                "level scenes of the meadow look: the sky quads", meadowSky, true));
  v.push_back(P("backgrounds/dusk_sky", 1280, 720, "orange and violet sky, a low sun behind dark hills",
                "level scenes of the dusk look: the sky quads", duskSky, true));
  v.push_back(P("backgrounds/desert_sky", 1280, 720, "pale sky over red mesas and sand dunes",
                "level scenes of the desert look: the sky quads", desertSky, true));
  v.push_back(P("backgrounds/quarry_sky", 1280, 720,
                "overcast sky, terraced rock faces, a crane and a conveyor",
                "level scenes of the quarry look: the sky quads", quarrySky, true));
  v.push_back(P("backgrounds/night_sky", 1280, 720, "dark sky with stars and the moon over black hills",
                "level scenes of the night look: the sky quads", nightSky, true));
  v.push_back(P("backgrounds/startup", 1280, 720, "game logo over navy with a bike",
                "start-up scene: `AdsetupToMenu.loadingImg`", startupSplash, true));
  v.push_back(P("backgrounds/loading", 1280, 720, "spoked wheel, LOADING and a riding tip",
                "LoadingScene: image \"Loading\" (Loading, gcImage)", loadingBackground, true));

  // HUD.
  v.push_back(P("hud/throttle", 160, 160, "translucent rounded square, green up arrow",
                "level scenes: \"Acceleration\" (`throttleTexture`, `buttonDrive`)",
                hudButton(I(icon::arrowUp), pal::green)));
  v.push_back(P("hud/brake", 160, 160, "translucent rounded square, red brake pedal",
                "level scenes: \"back\" (`brakeTexture`, `buttonDriveBackwards`)",
                hudButton(I(icon::pedal), pal::red)));
  // The lambda fixes the direction flag, so the two lean buttons use one icon function and mirror
  // each other; false is back, true is forward.
  v.push_back(
      P("hud/lean_back", 160, 160, "translucent rounded square, bike tipping back under a curved arrow",
        "level scenes: \"tiltleft\" (`leftTexture`, `buttonTurnLeft`)",
        hudButton([](float x, float y, float s) { return icon::tilt(x, y, s, false); }, pal::orange)));
  v.push_back(P("hud/lean_forward", 160, 160,
                "translucent rounded square, bike tipping forward under a curved arrow",
                "level scenes: \"tiltright\" (`rightTexture`, `buttonTurnRight`)",
                hudButton([](float x, float y, float s) { return icon::tilt(x, y, s, true); }, pal::orange)));
  // The empty label makes iconBtn enlarge and centre the sign. The picture has twice the 65 × 50
  // it is drawn at.
  v.push_back(P("hud/pause", 130, 100, "orange rounded button with a pause sign",
                "level scenes: `camer.pauseStyle` image (drawn 65 × 50)",
                iconBtn(I(icon::pause), "", pal::orange)));
  v.push_back(P("hud/timer_plate", 220, 70, "soft cream plate behind the black level timer",
                "level scenes: optional plate under the timer label", [](Image& img, const Fonts&) {
                  // 8 px margins leave 54 of the 70 rows, and a radius of 27 is half of that, so
                  // the ends are round.
                  pill(img, inset(img, 8), withAlpha(pal::cream, 0.85f), 27);
                }));
  v.push_back(P("notices/back_flip", 272, 122, "tilted orange plate \"BACK FLIP!\"",
                "level scenes: \"backFlip\" notice", notice("BACK FLIP!", pal::orange)));
  v.push_back(P("notices/front_flip", 272, 122, "tilted green plate \"FRONT FLIP!\"",
                "level scenes: \"frontFlip\" notice", notice("FRONT FLIP!", pal::green)));
  v.push_back(P("notices/checkpoint", 272, 122, "tilted navy plate \"CHECKPOINT\"",
                "level scenes: \"savePointText\" notice", notice("CHECKPOINT", pal::navyLight)));

  // Popups and help.
  v.push_back(P("popups/veil", 64, 64, "translucent navy veil",
                "level scenes: \"pauseScreen\" (`camer.pauseBg`) and \"helpScreen\" (`camer.helpPop`) roots",
                veil(withAlpha(pal::navyDeep, 0.62f))));
  v.push_back(P("popups/pause_bg", 700, 380, "navy panel with an orange rim", "level scenes: \"pausePanel\"",
                plainPanel));
  v.push_back(P("popups/pause_title", 360, 90, "orange ribbon \"PAUSED\"", "level scenes: \"pausetitle\"",
                [](Image& img, const Fonts& f) { ribbon(img, f, "PAUSED"); }));
  v.push_back(P("popups/tryagain_screen", 1280, 720, "translucent navy veil over the level",
                "level scenes: \"TryAgainScreen\" (`camer.levelFailBg`)",
                [](Image& img, const Fonts&) { img.clear(solid(withAlpha(pal::navyDeep, 0.45f))); }));
  // One flat colour, so 64 × 64 is enough: stretching it over a screen changes nothing.
  v.push_back(P("popups/tryagain_tint", 64, 64, "faint red tint",
                "level scenes: \"blk\" (`TryAgainPop.menuBg`)", veil(withAlpha(pal::red, 0.12f))));
  v.push_back(P("popups/tryagain_bg", 600, 360, "navy panel with an orange rim", "level scenes: \"lfpanel\"",
                plainPanel));
  v.push_back(P("popups/tryagain_title", 480, 110, "red ribbon \"CRASHED!\"",
                "level scenes: \"lftitle\" (`TryAgainPop.lftitle`)",
                [](Image& img, const Fonts& f) { ribbon(img, f, "CRASHED!", pal::red); }));
  v.push_back(
      P("popups/help", 1040, 420,
        "HOW TO RIDE card: the four buttons and their keys (Up/W, Down/S, Left/A, Right/D), a flip tip",
        "TraxLevel-1: \"helpCard\"", helpScreen));
  v.push_back(P("popups/help_close", 320, 88, "green button \"TAP OR PRESS SPACE\"",
                "TraxLevel-1: \"helpClose\"", wordBtn("TAP OR PRESS SPACE", pal::green)));

  // Shared buttons.
  v.push_back(P("buttons/retry", 140, 140, "orange button, circular arrow, RETRY",
                "popups \"reset\"; results \"Lvlcompletetrybtn\"",
                iconBtn(I(icon::retry), "RETRY", pal::orange)));
  v.push_back(P("buttons/home", 140, 140, "orange button, house, HOME", "popups \"home\" and \"homeBtn\"",
                iconBtn(I(icon::home), "HOME", pal::orange)));
  v.push_back(P("buttons/menu", 140, 140, "navy button, house, MENU", "results \"Lvlcompletemenubtn\"",
                iconBtn(I(icon::home), "MENU", pal::navyLight)));
  v.push_back(P("buttons/resume", 140, 140, "green button, play triangle, RESUME",
                "pause popup \"closebutton\"", iconBtn(I(icon::play), "RESUME", pal::green)));
  v.push_back(
      P("buttons/next", 140, 140, "green button, right chevron, NEXT", "results \"Lvlcompletenextbtn\"",
        iconBtn([](float x, float y, float s) { return icon::chevron(x, y, s, true); }, "NEXT", pal::green)));
  v.push_back(
      P("buttons/moregames", 140, 140, "navy button, gamepad, MORE GAMES",
        "\"Tgame\", \"mgbtn\", \"Lvlselectionmgbtn\", \"Ugmgbtn\", \"Optionsmgdbtn\", \"Lvlcompletemgbtn\"",
        iconBtn(I(icon::gamepad), "MORE GAMES", pal::navyLight)));
  // Speaker and waves are joined into one shape, so they share one outline. The shift is a share
  // of s, so it holds at any button size.
  v.push_back(
      P("buttons/sound_on", 140, 140, "orange button, speaker with waves, SOUND ON",
        "`mute.muteTex` (\"mute\", \"Optionssoundbtn\", `MenuPage.Mutetex`)",
        iconBtn([](float x, float y,
                   float s) { return unite(icon::speaker(x, y, s), icon::soundWaves(x + 0.1f * s, y, s)); },
                "SOUND ON", pal::orange)));
  // The cross is 60 % of the icon's size and sits 0.26 of it to the right, where the waves are in
  // the picture for sound on.
  v.push_back(P("buttons/sound_off", 140, 140, "grey button, speaker with a cross, SOUND OFF",
                "`mute.unMuteTex`",
                iconBtn(
                    [](float x, float y, float s) {
                      return unite(icon::speaker(x, y, s), icon::cross(x + 0.26f * s, y, s * 0.6f, 0.24f));
                    },
                    "SOUND OFF", pal::grey)));
  v.push_back(P("buttons/close", 120, 120, "red round-cornered button with a white cross",
                "settings \"Optionsclosebtn\"",
                iconBtn([](float x, float y, float s) { return icon::cross(x, y, s); }, "", pal::red)));
  v.push_back(P("buttons/back", 140, 140, "navy button, left chevron, BACK",
                "\"Lvlselectionoptionsbtn\", \"Ugbackbtn\"",
                iconBtn([](float x, float y, float s) { return icon::chevron(x, y, s, false); }, "BACK",
                        pal::navyLight)));
  v.push_back(P("buttons/settings", 140, 140, "navy button, gear, SETTINGS", "main page \"settingbtn\"",
                iconBtn(I(icon::gear), "SETTINGS", pal::navyLight)));
  v.push_back(P("buttons/options", 140, 140, "green button, gear, OPTIONS", "settings \"Optionsoptionsbtn\"",
                iconBtn(I(icon::gear), "OPTIONS", pal::green)));
  v.push_back(
      P("buttons/arrow_left", 120, 120, "orange button with a left chevron",
        "\"Lvlselectionleftarow\", \"Ugprevbtn\"",
        iconBtn([](float x, float y, float s) { return icon::chevron(x, y, s, false); }, "", pal::orange)));
  v.push_back(
      P("buttons/arrow_right", 120, 120, "orange button with a right chevron",
        "\"Lvlselectionrightarow\", \"Ugnextbtn\"",
        iconBtn([](float x, float y, float s) { return icon::chevron(x, y, s, true); }, "", pal::orange)));
  v.push_back(P("buttons/play_big", 380, 140, "large green button \"PLAY\"", "main page \"Menubtn\"",
                wordBtn("PLAY", pal::green)));
  // Smaller than play_big but from the same function: margins, lip and letters follow the picture
  // size, so the two match without shared numbers.
  v.push_back(P("buttons/play", 300, 110, "green button \"PLAY\"",
                "bike page \"Ugplaybtn\" (dimmed to 0.1 for a locked bike)", wordBtn("PLAY", pal::green)));
  v.push_back(P("buttons/achievements", 140, 140, "navy button, trophy, AWARDS",
                "results \"Lvlcompleteachiv\"", iconBtn(I(icon::trophy), "AWARDS", pal::navyLight)));
  v.push_back(P("buttons/leaderboard", 140, 140, "navy button, bar chart, RANKS", "results \"Lvlcompletelb\"",
                iconBtn(I(icon::bars), "RANKS", pal::navyLight)));
  v.push_back(P("buttons/share", 140, 140, "navy button, share sign, SHARE", "game-win \"Lvlcompletefb\"",
                iconBtn(I(icon::share), "SHARE", pal::navyLight)));
  v.push_back(P("buttons/sign_in", 300, 90, "navy button, person, SIGN IN", "results `google`",
                iconWordBtn(I(icon::person), "SIGN IN", pal::navyLight)));
  v.push_back(P("buttons/signed_in", 300, 90, "green button, tick, SIGNED IN", "results `GsignedIn`",
                iconWordBtn(I(icon::check), "SIGNED IN", pal::green)));

  // Menu pages.
  v.push_back(P("menu/title", 640, 260, "STUNT BIKE logo with an orange swoosh",
                "main page \"Menu3DTitle\", \"MenuVelkoraTitle\"",
                [](Image& img, const Fonts& f) { logo(img, f, 1.0f); }));
  v.push_back(P("menu/top_patch", 1280, 192, "navy band with an orange lower edge, its lower quarter clear",
                "\"MenutopPatch\"", [](Image& img, const Fonts&) { band(img, true); }));
  v.push_back(P("menu/bottom_patch", 1280, 192,
                "navy band with an orange upper edge, its upper quarter clear", "\"MenudownPatch\"",
                [](Image& img, const Fonts&) { band(img, false); }));
  v.push_back(P("menu/black", 64, 64, "solid near-black",
                "\"MenuBlackPatch\", \"MenuBlack\" (faded in and out)",
                [](Image& img, const Fonts&) { img.clear(solid(pal::ink)); }));
  v.push_back(P("menu/dim", 64, 64, "black at 60 % opacity", "settings \"Optionsblkpatch\"",
                [](Image& img, const Fonts&) {
                  img.clear(solid(Rgba{0, 0, 0, 0.6f}));
                }));
  v.push_back(P("menu/score_box", 320, 86, "navy pill with a gold star and SCORE",
                "behind `MenuPage.totalscore`; bike page \"Ugcoindisplay\"", scoreBox));
  v.push_back(P("menu/level_title", 560, 110, "orange ribbon \"SELECT LEVEL\"",
                "level page \"Lvlselectionstunt\"",
                [](Image& img, const Fonts& f) { ribbon(img, f, "SELECT LEVEL"); }));
  v.push_back(P("menu/bike_title", 560, 110, "orange ribbon \"SELECT BIKE\"", "bike page \"Ugselect\"",
                [](Image& img, const Fonts& f) { ribbon(img, f, "SELECT BIKE"); }));
  v.push_back(P("menu/level_panel", 1100, 500, "translucent navy panel with an orange rim",
                "level page \"Lvlselectionblk1\"; bike page \"Ugblk1\"", translucentPanel));
  v.push_back(P("menu/level_strip", 1280, 200, "translucent navy strip",
                "level page \"LvlselectionblkStrip\"", [](Image& img, const Fonts&) {
                  // The gradient ends at 200, the height declared for this entry; the two numbers
                  // have to be changed together. It starts at alpha 0, so the strip has no visible
                  // upper edge.
                  img.clear(vgradient(0, withAlpha(pal::navy, 0.0f), 200, withAlpha(pal::navyDeep, 0.75f)));
                }));
  v.push_back(P("menu/settings_panel", 640, 450, "navy panel titled SETTINGS", "settings \"Optionsbgbox\"",
                [](Image& img, const Fonts& f) { panel(img, inset(img, 16), f, "SETTINGS"); }));
  v.push_back(P("menu/settings_text", 300, 70, "the word SOUND", "settings \"Optionstext\"",
                plainLabel("SOUND", pal::cream)));
  // The options page (drawn by the GUI over the menu).
  v.push_back(P("menu/options_panel", 1100, 660, "navy panel titled OPTIONS", "the options page",
                [](Image& img, const Fonts& f) { panel(img, inset(img, 16), f, "OPTIONS"); }));
  v.push_back(P("menu/keep_panel", 640, 300, "navy panel titled KEEP THESE SETTINGS?",
                "the options page's question after a display change",
                [](Image& img, const Fonts& f) { panel(img, inset(img, 16), f, "KEEP THESE SETTINGS?"); }));
  // The four single-colour fills of the options page need only 16 × 16 pixels, as stretching them
  // to a row or a slider cannot be seen.
  v.push_back(P("options/row", 16, 16, "navy at 70 % opacity", "an options row or key cell",
                [](Image& img, const Fonts&) { img.clear(solid(withAlpha(pal::navyLight, 0.7f))); }));
  v.push_back(P("options/conflict", 16, 16, "red at 80 % opacity", "a key cell bound like another action",
                [](Image& img, const Fonts&) { img.clear(solid(withAlpha(pal::red, 0.8f))); }));
  v.push_back(P("options/track", 16, 16, "near-black at 80 % opacity", "a volume slider's track",
                [](Image& img, const Fonts&) { img.clear(solid(withAlpha(pal::ink, 0.8f))); }));
  v.push_back(P("options/fill", 16, 16, "solid orange", "a volume slider's filled part",
                [](Image& img, const Fonts&) { img.clear(solid(pal::orange)); }));
  v.push_back(
      P("options/button", 300, 90, "navy pill", "the options page's buttons", [](Image& img, const Fonts&) {
        // The box leaves 6 px free on each side of the 300 × 90 picture.
        pill(img, Box{6, 6, 288, 78}, pal::navyLight, 30);
      }));
  v.push_back(P("menu/bike_stage", 900, 160, "glowing oval platform", "bike page \"Ugbase\", \"Ugground\"",
                bikeStage));
  v.push_back(P("menu/details_bg", 540, 360, "empty navy card with an orange rim", "bike page \"detailsbg\"",
                [](Image& img, const Fonts& f) { panel(img, inset(img, 12), f, "", 24); }));

  v.push_back(P("menu/level_hint", 420, 44, "the words CHOOSE A LEVEL", "level page \"Lvlselectionareas\"",
                plainLabel("CHOOSE A LEVEL", pal::cream)));
  v.push_back(P("menu/underline", 420, 8, "orange bar with round ends", "\"Lvlselectionarrow\", \"Ugarrow\"",
                [](Image& img, const Fonts&) {
                  // Fills the whole 420 × 8 picture, and a radius of half the height rounds its
                  // ends.
                  pill(img, Box{0, 0, 420, 8}, pal::orange, 4);
                }));
  v.push_back(P("menu/focus", 8, 8, "solid gold", "the keyboard focus frame drawn around a menu button",
                [](Image& img, const Fonts&) { img.clear(solid(pal::gold)); }));
  v.push_back(P("menu/quit_panel", 640, 300, "navy panel titled QUIT THE GAME?",
                "the main page's quit question",
                [](Image& img, const Fonts& f) { panel(img, inset(img, 16), f, "QUIT THE GAME?"); }));
  v.push_back(P("buttons/quit", 140, 140, "red button, cross, QUIT", "main page \"Menuquitbtn\"",
                iconBtn([](float x, float y, float s) { return icon::cross(x, y, s); }, "QUIT", pal::red)));
  v.push_back(P("buttons/quit_yes", 300, 110, "red button \"QUIT\"", "the quit question's answer that quits",
                wordBtn("QUIT", pal::red)));
  v.push_back(P("buttons/quit_no", 300, 110, "green button \"STAY\"", "the quit question's answer that stays",
                wordBtn("STAY", pal::green)));

  // Level icons, page dots.
  v.push_back(P("LEVELS/01", 200, 200, "green button, big 1, LEVEL",
                "\"Lvlselectionlvl1\" (set by the scene)", levelIcon(1, false)));
  // Starts at 2 because level 1 is listed above on its own and has no locked icon. Each further
  // level gets two pictures, the green one and the padlocked one.
  for (int n = 2; n <= 15; ++n) {
    char name[32], lockName[32], num[8];
    // The plain names are padded to two digits and the locked ones are not: level 2 gives
    // LEVELS/02 and LEVELS/LOCK2. Both forms are loaded by name at run time, so the difference has
    // to stay.
    std::snprintf(name, sizeof name, "LEVELS/%02d", n);
    std::snprintf(lockName, sizeof lockName, "LEVELS/LOCK%d", n);
    std::snprintf(num, sizeof num, "%d", n);
    v.push_back(P(name, 200, 200, std::string("green button, big ") + num + ", LEVEL (unlocked)",
                  std::string("\"Lvlselectionlvl") + num + "\" (MenuPage.lvlsunloak)", levelIcon(n, false)));
    v.push_back(P(lockName, 200, 200, std::string("grey button, padlock, LEVEL ") + num + " (locked)",
                  std::string("\"Lvlselectionlvl") + num + "\" (MenuPage.lvlsunloak)", levelIcon(n, true)));
  }
  for (int k = 1; k <= 5; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "Dots/dot%d", k);
    v.push_back(P(name, 220, 44, "five page dots, dot " + std::to_string(k) + " orange and larger",
                  "level page \"Lvldots\"", pageDots(k)));
  }

  // Bike cards and unlock hints.
  for (int k = 1; k <= 8; ++k) {
    char name[24];
    std::snprintf(name, sizeof name, "Details/BD%02d", k);
    // The bike's name is read now, while the list is built, for the description and is read again
    // for the card itself, so both show the same name.
    v.push_back(P(name, 540, 360,
                  "card: " + bikeLook(k).name + ", the bike side on, SPEED/FLIP/GRIP bars from docs/bikes.md",
                  "bike page \"Ugbikedetails\" for bike " + std::to_string(k), bikeCard(k)));
  }
  // One row for each locked bike: the picture to load, the level that unlocks the bike, and the
  // bike's number for the description.
  struct Hint {
    const char* name;
    int level;
    int bike;
  };
  // The names are keys used at run time and must stay letter for letter, uneven spelling and
  // spacing included. The text on the picture comes from the level column: the first row draws
  // COMPLETE LEVEL 2. Bike 1 has no row.
  const Hint hints[] = {{"Details/SHARE ON FB UNLK", 2, 2}, {"Details/5th LEVEL UNLOCk", 5, 3},
                        {"Details/7th LEVEL UNLOCk", 7, 4}, {"Details/8th LEVEL UNLOCk", 8, 5},
                        {"Details/9th LEVEL UNLOCk", 9, 6}, {"Details/11th LEVEL UNLOCk", 11, 7},
                        {"Details/13thLEVEL UNLOCK", 13, 8}};
  for (const Hint& h : hints)
    v.push_back(P(h.name, 520, 110,
                  "padlock and \"COMPLETE LEVEL " + std::to_string(h.level) + " TO UNLOCK\"",
                  "bike page \"Ugbiketounlock\" for bike " + std::to_string(h.bike), unlockHint(h.level)));

  // Stars and results.
  for (int k = 1; k <= 5; ++k)
    v.push_back(P("stars/" + std::to_string(k), 480, 120,
                  std::to_string(k) + " of five stars gold, the rest dark",
                  "results `starTex" + std::to_string(k) + "`", starsPicture(k)));
  v.push_back(P("results/levelcomplete_bg", 1280, 720, "navy with soft rays and confetti",
                "LevelComplete: background tagged \"bg\"", resultsBackground, true));
  v.push_back(P("results/gamewin_bg", 1280, 720, "purple-navy with gold rays and confetti",
                "gameWin: background tagged \"bg\"", gameWinBackground, true));
  // Unlike the flat veils this one has a gradient and a clear band, so it gets 256 rows; with
  // fewer, the steps would show when it is stretched.
  v.push_back(P("results/veil", 256, 256, "navy veil, dark at the top, clear in the bottom band",
                "results \"Ugblk1\" (tagged \"bg\")", resultsVeil));
  v.push_back(P("results/levelcomplete_title", 640, 120, "orange ribbon \"LEVEL COMPLETE!\"",
                "LevelComplete \"Ugselect\"",
                [](Image& img, const Fonts& f) { ribbon(img, f, "LEVEL COMPLETE!"); }));
  v.push_back(P("results/gamewin_title", 720, 180, "gold CHAMPION! over ALL 15 LEVELS CLEARED",
                "gameWin \"Ugselect\"", gameWinTitle));
  v.push_back(P("results/bike", 440, 260, "bike tilted in a jump with speed lines", "results \"Ugbike\"",
                resultsBike));
  v.push_back(P("results/score_box", 520, 200, "navy box split by a thin orange line",
                "results \"lvlcomscorebox\"", scorePanel));
  v.push_back(P("results/level_score_label", 300, 60, "the words LEVEL SCORE",
                "results \"Lvlcompletestuntcore\"", plainLabel("LEVEL SCORE", pal::orange)));
  v.push_back(P("results/total_score_label", 300, 60, "the words TOTAL SCORE",
                "results \"Lvlcompleteovrscore\"", plainLabel("TOTAL SCORE", pal::orange)));
  v.push_back(
      P("results/trophy", 260, 260, "gold trophy with a glow", "gameWin: trophy picture", trophyPicture));

  // Start-up, loading, promo and ads.
  v.push_back(P("loading/title", 426, 240, "STUNT BIKE logo", "\"Title\" (gcImage)", titleCard));
  v.push_back(P("loading/logo", 480, 160, "chequered flag and STUNTBIKE TEAM", "`PromiseLoading.zeltologo`",
                studioLogo));
  v.push_back(P("loading/badge", 360, 120, "green button \"PLAY FREE\"",
                "`PromiseLoading.plystore` (fades out)", wordBtn("PLAY FREE", pal::green)));
  v.push_back(P("loading/wheel", 200, 200, "tyre with orange rim and spokes",
                "the object `PromiseLoading` spins", loadingWheel));
  v.push_back(P("promo/icon_placeholder", 256, 256, "rounded tile, gamepad, MORE GAMES",
                "`loadMoreGames` / `mGamesStrip` image before the icon arrives", moreGamesPlaceholder));
  v.push_back(P("promo/strip", 1280, 140, "navy strip \"MORE GAMES\" with five tiles",
                "the more-games strip (`moreGamesCamera`)", moreGamesStrip));
  v.push_back(P("promo/banner", 600, 150, "navy pill, gamepad, TRY OUR OTHER GAME",
                "\"promo\" (promoAllignment)", promoBanner));
  v.push_back(P("promo/xml_bg", 1280, 720, "navy backdrop titled MORE GAMES", "\"LoadingXMLBg\" (xmlBg)",
                feedBackground, true));
  v.push_back(P("ads/interstitial", 1280, 720,
                "house ad for the maker's other game (HILL HAULER), PLAY FREE, close cross",
                "interstitial card of the ads facade", interstitial, true));
  v.push_back(P("ads/video_card", 1280, 720, "paused video frame, play disc, WATCH A SHORT VIDEO",
                "video card of the ads facade", videoCard, true));

  // Older screens.
  v.push_back(
      P("legacy/menu_bg", 1280, 720, "day sky with a parked bike", "Menu \"MenuBg\"", legacyMenuBg, true));
  v.push_back(P("legacy/title", 640, 384, "STUNT BIKE logo", "Menu \"Title\"",
                [](Image& img, const Fonts& f) { logo(img, f, 0.9f); }));
  // Sized at twice what it covers on a page 1280 wide: W/6 × W/12 is about 213 × 107, and the
  // picture is 426 × 213. Several other entries of the older screens follow the same rule.
  v.push_back(P("legacy/play", 426, 213, "green button \"PLAY\"", "Menu \"PlayBtn\" (W/6 × W/12)",
                wordBtn("PLAY", pal::green)));
  v.push_back(P("legacy/settings", 426, 134, "navy button \"SETTINGS\"", "Menu \"SettingsBtn\" (W/6 × W/19)",
                wordBtn("SETTINGS", pal::navyLight)));
  v.push_back(P("legacy/moregames", 426, 134, "navy button \"MORE GAMES\"", "Menu \"MGames\" (W/6 × W/19)",
                wordBtn("MORE GAMES", pal::navyLight)));
  v.push_back(P("legacy/leaderboard", 184, 160, "navy button with a bar chart", "\"LBoard\"",
                iconBtn(I(icon::bars), "", pal::navyLight)));
  v.push_back(P("legacy/achievements", 184, 160, "navy button with a trophy", "\"Achivements\"",
                iconBtn(I(icon::trophy), "", pal::navyLight)));
  v.push_back(P("legacy/sign_in", 512, 116, "navy button, person, SIGN IN",
                "\"Google\" (W/5 × W/22, W/8 × W/35)",
                iconWordBtn(I(icon::person), "SIGN IN", pal::navyLight)));
  v.push_back(P("legacy/signed_in", 512, 116, "green button, tick, SIGNED IN", "Menu `GsignedIn`",
                iconWordBtn(I(icon::check), "SIGNED IN", pal::green)));
  v.push_back(P("legacy/not_signed_in", 72, 168, "red capsule with !", "Menu \"NotSignedIn\" (W/35 × W/15)",
                notSignedIn));
  v.push_back(P("legacy/settings_bg", 1280, 720, "navy backdrop with stripes", "settings \"settingsBG\"",
                legacySettingsBg, true));
  v.push_back(P("legacy/settings_title", 640, 226, "the word SETTINGS", "settings \"settingsTitle\"",
                plainLabel("SETTINGS", pal::cream)));
  v.push_back(P("legacy/production", 394, 128, "A STUNTBIKE TEAM PRODUCTION", "settings \"production\"",
                productionLine));
  v.push_back(
      P("legacy/logo", 674, 256, "chequered flag and STUNTBIKE TEAM", "settings \"zeltologo\"", studioLogo));
  v.push_back(
      P("legacy/studio", 426, 320, "orange helmet and STUNTBIKE TEAM", "settings \"velkora\"", mascot));
  // The line break puts the label on two lines, as this button is too narrow for it in large
  // letters on one.
  v.push_back(P("legacy/moregames_small", 256, 142, "navy button \"MORE GAMES\"",
                "settings \"Mgames\"; gameWin \"Moregames\" (W/10 × W/18)",
                wordBtn("MORE\nGAMES", pal::navyLight)));
  v.push_back(P("legacy/sound", 256, 142, "orange button \"SOUND\"", "settings \"mute\" (W/10 × W/18)",
                wordBtn("SOUND", pal::orange)));
  v.push_back(P("legacy/reset", 256, 142, "orange button \"RESET\"", "settings \"reset\" (W/10 × W/18)",
                wordBtn("RESET", pal::orange)));
  v.push_back(P("legacy/home", 256, 142, "orange button \"HOME\"", "settings \"home\" (W/10 × W/18)",
                wordBtn("HOME", pal::orange)));
  v.push_back(P("legacy/sign_in_round", 128, 128, "navy button with a person", "settings \"G+\"",
                iconBtn(I(icon::person), "", pal::navyLight)));
  v.push_back(P("legacy/web", 284, 91, "navy button, globe, WEBSITE", "settings \"web\"",
                iconWordBtn(I(icon::globe), "WEBSITE", pal::navyLight)));
  v.push_back(
      P("legacy/copyright", 640, 43, "© STUNTBIKE TEAM line", "settings \"copyright\"", copyrightLine));
  v.push_back(P("legacy/share", 160, 160, "navy button with a share sign", "settings \"FB\"",
                iconBtn(I(icon::share), "", pal::navyLight)));
  v.push_back(P("legacy/share_done", 160, 160, "green button with a tick", "settings `shareSuccess`",
                iconBtn(I(icon::check), "", pal::green)));
  v.push_back(P("legacy/post", 128, 128, "navy button with a speech bubble", "settings \"twitter\"",
                iconBtn(I(icon::bubble), "", pal::navyLight)));
  v.push_back(P("legacy/back", 284, 160, "navy button \"BACK\"", "SelectCar / Levels \"back\" (W/9 × W/16)",
                wordBtn("BACK", pal::navyLight)));
  v.push_back(P("legacy/moregames_wide", 284, 160, "navy button \"MORE GAMES\"",
                "Levels \"MGames\" (W/9 × W/16)", wordBtn("MORE\nGAMES", pal::navyLight)));
  v.push_back(P("legacy/level_title", 640, 240, "orange ribbon \"LEVELS\"", "Levels \"levelTitle\"",
                [](Image& img, const Fonts& f) { ribbon(img, f, "LEVELS"); }));
  v.push_back(
      P("legacy/next", 128, 128, "orange button with a right chevron", "SelectCar / Levels next style",
        iconBtn([](float x, float y, float s) { return icon::chevron(x, y, s, true); }, "", pal::orange)));
  v.push_back(
      P("legacy/prev", 128, 128, "orange button with a left chevron", "SelectCar / Levels previous style",
        iconBtn([](float x, float y, float s) { return icon::chevron(x, y, s, false); }, "", pal::orange)));
  // The same drawing function and seed as results/levelcomplete_bg, so the two files show the same
  // picture under two names.
  v.push_back(P("legacy/gw_bg", 1280, 720, "navy with rays and confetti", "gameWin (older) \"GWBG\"",
                resultsBackground, true));
  v.push_back(P("legacy/gw_title", 640, 160, "the words YOU WIN!",
                "gameWin (older) \"GWTitle\" (W/2.5 × W/10)", plainLabel("YOU WIN!", pal::gold)));
  v.push_back(P("legacy/gw_bike", 366, 512, "bike in a steep wheelie",
                "gameWin (older) \"GWbike\" (W/5 × W/3.5)", legacyBike()));
  v.push_back(P("legacy/retry", 256, 160, "orange button \"RETRY\"",
                "gameWin (older) \"resetbutton\" (W/10 × W/16)", wordBtn("RETRY", pal::orange)));
  v.push_back(P("legacy/home_tall", 256, 160, "orange button \"HOME\"",
                "gameWin (older) \"Homebutton\" (W/10 × W/16)", wordBtn("HOME", pal::orange)));
  v.push_back(P("legacy/share_wide", 384, 64, "navy button \"SHARE\"",
                "gameWin (older) \"ShareonFB\" (W/5 × W/30)", wordBtn("SHARE", pal::navyLight)));

  v.push_back(P("legacy/lock", 160, 160, "grey button with a padlock",
                "bikeselection lock markers \"lock2\" … \"lock8\"",
                iconBtn([](float x, float y, float s) { return icon::lock(x, y, s); }, "", pal::greyDark)));
  // An empty word leaves just the green face, over which the GUI writes its own text.
  v.push_back(P("legacy/start_button", 256, 144, "green button face without a word",
                "START: the background of the GUI button \"START\"", wordBtn("", pal::green)));

  // 3D surfaces.
  v.push_back(P("surfaces/track", 512, 128,
                "asphalt strip with dirt edges and a dashed centre line (tiles along x)",
                "track pieces tagged \"Ground\"", trackSurface, true));
  v.push_back(P("surfaces/grass", 256, 256, "green grass (tiles both ways)", "ground fill under the track",
                grassSurface, true));
  v.push_back(P("surfaces/dirt_track", 512, 128,
                "packed red-brown dirt with wheel ruts, stony edges (tiles along x)",
                "track pieces of the dusk look", dirtTrackSurface, true));
  v.push_back(P("surfaces/sand_track", 512, 128,
                "sandstone slabs in a running bond, ochre edges (tiles along x)",
                "track pieces of the desert look", sandTrackSurface, true));
  v.push_back(P("surfaces/stone_track", 512, 128,
                "cracked concrete slabs between riveted steel strips (tiles along x)",
                "track pieces of the quarry look", stoneTrackSurface, true));
  v.push_back(P("surfaces/night_track", 512, 128,
                "light asphalt, white edge lines, yellow dashes, cat's eyes (tiles along x)",
                "track pieces of the night look", nightTrackSurface, true));
  v.push_back(P("surfaces/dry_grass", 256, 256, "ochre grass with red-brown tufts (tiles both ways)",
                "ground fill of the dusk look", dryGrassSurface, true));
  v.push_back(P("surfaces/sand", 256, 256, "rippled sand (tiles both ways)", "ground fill of the desert look",
                sandSurface, true));
  v.push_back(P("surfaces/gravel", 256, 256, "grey stones with dark gaps (tiles both ways)",
                "ground fill of the quarry look", gravelSurface, true));
  v.push_back(P("surfaces/night_grass", 256, 256, "dark blue-green grass with dew (tiles both ways)",
                "ground fill of the night look", nightGrassSurface, true));
  v.push_back(P("surfaces/ramp", 256, 128, "orange warning chevrons on navy, cream edges (tiles along x)",
                "ramps and jumps", rampSurface, true));
  v.push_back(P("surfaces/wood", 256, 256, "four wooden planks (tiles both ways)",
                "crates, bridges, falling blocks", woodSurface, true));
  v.push_back(P("surfaces/metal", 256, 256, "diamond tread plate (tiles both ways)",
                "platforms, carriers, pendulums", metalSurface, true));
  // The height must stay a multiple of 4 and the width a multiple of the check size, or the last
  // checks are cut.
  v.push_back(
      P("surfaces/finish", 256, 128, "black and white checks", "the finish line", finishSurface, true));
  // The gradient changes only from top to bottom, so 16 columns are enough for any width.
  v.push_back(P("surfaces/sky", 16, 256, "blue sky gradient, dark at the top", "sky dome or camera backdrop",
                skySurface, true));
  v.push_back(P("particles/dirt", 32, 32, "soft round brown speck", "`Motorcycle_Controller.dirt` particles",
                dirtParticle));
  return v;
}

}  // namespace assetgen
