// The game's look: buttons, panels, icons, bikes, stars and outdoor backdrops.
//
//   layout helpers · buttons and panels · icons · bikes · stars · outdoor scene

#include "widgets.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace assetgen {

namespace {
constexpr float kPi = 3.14159265358979f;
// With a zero corner radius, roundRect gives a plain rectangle, so square parts combine with the
// other shapes in the same way.
Shape rect(float x, float y, float w, float h) { return roundRect(x, y, w, h, 0); }
Shape boxShape(Box b, float r) { return roundRect(b.x, b.y, b.w, b.h, r); }
}  // namespace

// ---- layout helpers ----

Box inset(const Image& img, float margin) {
  // The margin is taken off twice in each direction: 10 on a 200 pixel wide picture gives x = 10
  // and w = 180. It must stay below half the shorter side for the box to keep a positive size.
  return {margin, margin, float(img.width()) - 2 * margin, float(img.height()) - 2 * margin};
}

// ---- buttons and panels ----

void buttonFace(Image& img, Box b, Rgba base, float radius) {
  int w = img.width(), h = img.height();
  // The lip is the strip of dark base left showing under the face: 7% of the height, at least 3
  // pixels. A box 100 high gets a lip of 7 and a face of 93. labelButton and iconButton repeat
  // this formula to centre text on the face, so change all three together.
  float lip = std::max(3.0f, b.h * 0.07f);
  Shape whole = boxShape(b, radius);
  Shape face = roundRect(b.x, b.y, b.w, b.h - lip, radius);
  Mask wholeMask = rasterize(w, h, whole);
  // Layers go on from back to front: shadow, rim, dark base, face, gloss. Each one covers the
  // middle of the one before, so reordering them would hide the lip or the rim.
  img.shadow(wholeMask, std::max(2.0f, b.h * 0.05f), 0, int(std::lround(lip * 0.5f)), Rgba{0, 0, 0, 0.35f});
  // This rim reaches 1.5 pixels outside the box, and the shadow falls further, so the box needs
  // some free space around it in the picture.
  img.fill(rasterize(w, h, inflate(whole, 1.5f)), withAlpha(pal::navyDeep, 0.55f));
  img.fill(wholeMask, shade(base, -0.38f));
  img.fill(rasterize(w, h, face), vgradient(b.y, shade(base, 0.22f), b.y + b.h - lip, shade(base, -0.06f)));
  // Intersecting with the face keeps the highlight inside the rounded corners. It is inset by 3
  // pixels, and its radius shrinks by the same 3 so that both curves run parallel.
  Shape gloss = intersect(face, roundRect(b.x + 3, b.y + 3, b.w - 6, (b.h - lip) * 0.46f, radius - 3));
  img.fill(rasterize(w, h, gloss), Rgba{1, 1, 1, 0.16f});
}

void labelButton(Image& img, const Fonts& f, Box b, const std::string& label, Rgba base) {
  // The corner radius follows the height up to a cap of 34 pixels, reached at a height of about
  // 113.
  buttonFace(img, b, base, std::min(b.h * 0.3f, 34.0f));
  float lip = std::max(3.0f, b.h * 0.07f);
  bool twoLines = label.find('\n') != std::string::npos;
  TextStyle ts;
  // Two lines need a smaller size to fit the face. At a height of 100 the face is 93, giving about
  // 41 pixels for one line or 28 for two, whose baselines then lie about 32 apart with the 1.15
  // line gap.
  ts.size = (b.h - lip) * (twoLines ? 0.3f : 0.44f);
  ts.maxWidth = b.w * 0.84f;
  ts.color = pal::cream;
  // Taken from the size before drawText shrinks anything to fit maxWidth, so a long label does not
  // get a thinner outline value here.
  ts.outline = std::max(1.0f, ts.size * 0.05f);
  ts.outlineColor = shade(base, -0.55f);
  ts.shadow = 2;
  ts.lineGap = 1.15f;
  // Centred on the face rather than on the whole box, otherwise the text would sit half a lip too
  // low.
  drawText(img, f.bold, label, b.cx(), b.y + (b.h - lip) * 0.5f, ts);
}

// Paints shadow and body, then the title band if there is a title, and the rim last so that it
// covers the outer edges of the band. An empty title leaves out the band, the rule and the text.
void panel(Image& img, Box b, const Fonts& f, const std::string& title, float radius) {
  int w = img.width(), h = img.height();
  Shape body = boxShape(b, radius);
  Mask bodyMask = rasterize(w, h, body);
  img.shadow(bodyMask, 12, 0, 8, Rgba{0, 0, 0, 0.45f});
  img.fill(bodyMask, vgradient(b.y, pal::navy, b.y + b.h, pal::navyDeep));
  if (!title.empty()) {
    // The band takes a fifth of the height, capped at 92 pixels from a panel height of 460
    // upwards.
    float band = std::min(92.0f, b.h * 0.2f);
    // Clipping the band to the body keeps the panel's top corners round.
    img.fill(rasterize(w, h, intersect(body, rect(b.x, b.y, b.w, band))),
             vgradient(b.y, pal::navyLight, b.y + band, pal::navy));
    // The 4 pixel rule straddles the lower edge of the band, two pixels on each side, and hides
    // the change of gradient there.
    img.fill(rasterize(w, h, rect(b.x + 6, b.y + band - 2, b.w - 12, 4)), pal::orange);
    TextStyle ts;
    ts.size = band * 0.5f;
    ts.maxWidth = b.w * 0.85f;
    ts.color = pal::cream;
    ts.outline = 2;
    ts.outlineColor = pal::navyDeep;
    ts.shadow = 2;
    drawText(img, f.bold, title, b.cx(), b.y + band * 0.5f, ts);
  }
  // The body minus itself shrunk by 5 leaves a 5 pixel ring inside the edge, so the rim does not
  // enlarge the panel. The next line adds a darker ring from 5 to 7 pixels in.
  img.fill(rasterize(w, h, subtract(body, inflate(body, -5))), pal::orange);
  img.fill(rasterize(w, h, subtract(inflate(body, -5), inflate(body, -7))), withAlpha(pal::orangeDark, 0.8f));
}

void pill(Image& img, Box b, Rgba fill, float radius) {
  int w = img.width(), h = img.height();
  Shape s = boxShape(b, radius);
  Mask m = rasterize(w, h, s);
  img.shadow(m, 5, 0, 3, Rgba{0, 0, 0, 0.3f});
  img.fill(m, vgradient(b.y, shade(fill, 0.12f), b.y + b.h, shade(fill, -0.12f)));
  // This rim also lies inside the edge, so the pill keeps the size of its box, but content has 3
  // pixels less on every side.
  img.fill(rasterize(w, h, subtract(s, inflate(s, -3))), withAlpha(pal::orange, 0.9f));
}

// ---- icons ----

namespace icon {

Shape play(float cx, float cy, float s) {
  // The triangle runs from -0.26 s to 0.34 s, slightly right of centre, because most of its area
  // lies near the left edge. Inflating it rounds the corners.
  return inflate(
      polygon({{cx - 0.26f * s, cy - 0.32f * s}, {cx + 0.34f * s, cy}, {cx - 0.26f * s, cy + 0.32f * s}}),
      0.04f * s);
}

Shape pause(float cx, float cy, float s) {
  return unite(roundRect(cx - 0.3f * s, cy - 0.34f * s, 0.2f * s, 0.68f * s, 0.05f * s),
               roundRect(cx + 0.1f * s, cy - 0.34f * s, 0.2f * s, 0.68f * s, 0.05f * s));
}

Shape home(float cx, float cy, float s) {
  Shape roof = inflate(
      polygon({{cx - 0.42f * s, cy - 0.04f * s}, {cx, cy - 0.42f * s}, {cx + 0.42f * s, cy - 0.04f * s}}),
      0.03f * s);
  // The top of the walls at -0.1 s lies above the roof's lower edge at -0.04 s, so the two overlap
  // and no gap shows.
  Shape body = rect(cx - 0.29f * s, cy - 0.1f * s, 0.58f * s, 0.5f * s);
  // The door reaches down to 0.52 s, past the end of the walls at 0.4 s. Its lower rounded corners
  // therefore fall outside and the opening is cut square at the bottom.
  Shape door = roundRect(cx - 0.09f * s, cy + 0.12f * s, 0.18f * s, 0.4f * s, 0.04f * s);
  return subtract(unite(roof, body), door);
}

// Builds a triangle whose tip lies `size` ahead of base along dir and whose back edge is 1.6 times
// `size` wide. dir must have length 1, or the head is scaled with it.
static Shape arrowHead(Vec2 base, Vec2 dir, float size) {
  Vec2 n{-dir.y, dir.x};
  return polygon({{base.x + dir.x * size, base.y + dir.y * size},
                  {base.x + n.x * size * 0.8f, base.y + n.y * size * 0.8f},
                  {base.x - n.x * size * 0.8f, base.y - n.y * size * 0.8f}});
}

Shape retry(float cx, float cy, float s) {
  // The angle a is the arc's 70 degree start in radians. Keep it equal to the 70 passed to arc, or
  // the arrow head leaves the end of the loop.
  float r = 0.3f * s, t = 0.12f * s, a = 70 * kPi / 180;
  Shape loop = arc(cx, cy, r, t, 70, 340);
  // Angles count counterclockwise from the right while picture y grows downwards, hence the minus
  // on the sine. At 70 degrees the point is 0.34 r right of the centre and 0.94 r above it.
  Vec2 end{cx + r * std::cos(a), cy - r * std::sin(a)};
  Vec2 dir{std::sin(a), std::cos(a)};  // clockwise tangent on screen
  return unite(loop, arrowHead(end, dir, 0.2f * s));
}

Shape gear(float cx, float cy, float s) {
  Shape g = circle(cx, cy, 0.27f * s);
  // Each tooth runs from 0.42 s to 0.22 s from the centre, so its inner end is buried in the 0.27
  // s disc and the eight teeth, 45 degrees apart, join it without gaps.
  for (int i = 0; i < 8; ++i)
    g = unite(g, rotate(roundRect(cx - 0.07f * s, cy - 0.42f * s, 0.14f * s, 0.2f * s, 0.03f * s), cx, cy,
                        45.0f * i));
  return subtract(g, circle(cx, cy, 0.11f * s));
}

Shape speaker(float cx, float cy, float s) {
  // The shift keeps the speaker in the left half of the square, ending near cx, which leaves the
  // right half free for soundWaves drawn with the same cx, cy and s.
  float ox = cx - 0.12f * s;
  return inflate(polygon({{ox - 0.3f * s, cy - 0.12f * s},
                          {ox - 0.12f * s, cy - 0.12f * s},
                          {ox + 0.1f * s, cy - 0.32f * s},
                          {ox + 0.1f * s, cy + 0.32f * s},
                          {ox - 0.12f * s, cy + 0.12f * s},
                          {ox - 0.3f * s, cy + 0.12f * s}}),
                 0.02f * s);
}

Shape soundWaves(float cx, float cy, float s) {
  float ox = cx - 0.02f * s;
  return unite(arc(ox, cy, 0.16f * s, 0.07f * s, -50, 50), arc(ox, cy, 0.31f * s, 0.07f * s, -50, 50));
}

Shape cross(float cx, float cy, float s, float thickness) {
  // The thickness is a fraction of s, not pixels, so the strokes scale with the icon.
  float d = 0.28f * s;
  return unite(segment({cx - d, cy - d}, {cx + d, cy + d}, thickness * s),
               segment({cx + d, cy - d}, {cx - d, cy + d}, thickness * s));
}

Shape chevron(float cx, float cy, float s, bool right) {
  // The sign k mirrors the x offsets, so both directions share one set of coordinates.
  float k = right ? 1.0f : -1.0f;
  Vec2 tip{cx + k * 0.14f * s, cy};
  return unite(segment({cx - k * 0.14f * s, cy - 0.3f * s}, tip, 0.17f * s),
               segment(tip, {cx - k * 0.14f * s, cy + 0.3f * s}, 0.17f * s));
}

Shape arrowUp(float cx, float cy, float s) {
  return inflate(polygon({{cx - 0.12f * s, cy + 0.36f * s},
                          {cx - 0.12f * s, cy - 0.02f * s},
                          {cx - 0.3f * s, cy - 0.02f * s},
                          {cx, cy - 0.38f * s},
                          {cx + 0.3f * s, cy - 0.02f * s},
                          {cx + 0.12f * s, cy - 0.02f * s},
                          {cx + 0.12f * s, cy + 0.36f * s}}),
                 0.025f * s);
}

Shape lock(float cx, float cy, float s, bool open) {
  // An open lock raises the arch by 0.12 s. The left leg starts at the raised arch and still ends
  // at the same place, so it grows longer, while the right leg is left out.
  float top = cy - 0.1f * s, lift = open ? 0.12f * s : 0.0f;
  Shape shackle = unite(arc(cx, top - lift, 0.19f * s, 0.09f * s, 0, 180),
                        segment({cx - 0.19f * s, top - lift}, {cx - 0.19f * s, top + 0.06f * s}, 0.09f * s));
  if (!open)
    shackle = unite(shackle, segment({cx + 0.19f * s, top}, {cx + 0.19f * s, top + 0.06f * s}, 0.09f * s));
  Shape body = roundRect(cx - 0.3f * s, cy - 0.03f * s, 0.6f * s, 0.45f * s, 0.08f * s);
  Shape hole = unite(circle(cx, cy + 0.14f * s, 0.065f * s),
                     rect(cx - 0.025f * s, cy + 0.14f * s, 0.05f * s, 0.15f * s));
  // The keyhole is cut from the body before the shackle is added, so it can only affect the body.
  return unite(shackle, subtract(body, hole));
}

Shape trophy(float cx, float cy, float s) {
  // The circle reaches from -0.26 s to 0.14 s, rounding off the cup below its flat edge at -0.02 s
  // and overlapping the top of the stem at 0.1 s.
  Shape cup = unite(polygon({{cx - 0.26f * s, cy - 0.36f * s},
                             {cx + 0.26f * s, cy - 0.36f * s},
                             {cx + 0.2f * s, cy - 0.02f * s},
                             {cx - 0.2f * s, cy - 0.02f * s}}),
                    circle(cx, cy - 0.06f * s, 0.2f * s));
  Shape handles = unite(arc(cx - 0.26f * s, cy - 0.2f * s, 0.11f * s, 0.05f * s, 90, 270),
                        arc(cx + 0.26f * s, cy - 0.2f * s, 0.11f * s, 0.05f * s, -90, 90));
  Shape stem = rect(cx - 0.05f * s, cy + 0.1f * s, 0.1f * s, 0.16f * s);
  Shape base = roundRect(cx - 0.2f * s, cy + 0.25f * s, 0.4f * s, 0.11f * s, 0.03f * s);
  return unite(unite(cup, handles), unite(stem, base));
}

Shape bars(float cx, float cy, float s) {
  // In all three bars the top offset plus the height comes to 0.36 s, which gives them a common
  // base line; keep that sum when changing a height.
  Shape a = roundRect(cx - 0.36f * s, cy + 0.02f * s, 0.2f * s, 0.34f * s, 0.03f * s);
  Shape b = roundRect(cx - 0.1f * s, cy - 0.34f * s, 0.2f * s, 0.7f * s, 0.03f * s);
  Shape c = roundRect(cx + 0.16f * s, cy - 0.14f * s, 0.2f * s, 0.5f * s, 0.03f * s);
  return unite(unite(a, b), c);
}

Shape gamepad(float cx, float cy, float s) {
  Shape body = unite(roundRect(cx - 0.44f * s, cy - 0.2f * s, 0.88f * s, 0.42f * s, 0.2f * s),
                     unite(circle(cx - 0.28f * s, cy + 0.12f * s, 0.17f * s),
                           circle(cx + 0.28f * s, cy + 0.12f * s, 0.17f * s)));
  Shape dpad = unite(rect(cx - 0.34f * s, cy - 0.025f * s, 0.16f * s, 0.05f * s),
                     rect(cx - 0.285f * s, cy - 0.08f * s, 0.05f * s, 0.16f * s));
  Shape buttons = unite(circle(cx + 0.22f * s, cy - 0.0f * s, 0.04f * s),
                        circle(cx + 0.32f * s, cy - 0.07f * s, 0.04f * s));
  // The controls are holes rather than painted parts, so whatever lies behind the icon shows
  // through them.
  return subtract(body, unite(dpad, buttons));
}

Shape share(float cx, float cy, float s) {
  Vec2 a{cx + 0.22f * s, cy - 0.26f * s}, b{cx - 0.22f * s, cy}, c{cx + 0.22f * s, cy + 0.26f * s};
  Shape links = unite(segment(a, b, 0.07f * s), segment(b, c, 0.07f * s));
  return unite(links, unite(circle(a.x, a.y, 0.12f * s),
                            unite(circle(b.x, b.y, 0.12f * s), circle(c.x, c.y, 0.12f * s))));
}

Shape person(float cx, float cy, float s) {
  // The rectangle ends at cy + 0.36 s, the centre of the lower circle, and so keeps only its upper
  // half as shoulders. They begin at 0.05 s, leaving a gap of 0.07 s under the head.
  return unite(circle(cx, cy - 0.17f * s, 0.15f * s),
               intersect(circle(cx, cy + 0.36f * s, 0.31f * s), rect(cx - s, cy - s, 2 * s, 1.36f * s)));
}

Shape bubble(float cx, float cy, float s) {
  return unite(roundRect(cx - 0.4f * s, cy - 0.3f * s, 0.8f * s, 0.5f * s, 0.16f * s),
               polygon({{cx - 0.2f * s, cy + 0.1f * s},
                        {cx - 0.02f * s, cy + 0.1f * s},
                        {cx - 0.26f * s, cy + 0.36f * s}}));
}

Shape globe(float cx, float cy, float s) {
  Shape g = ring(cx, cy, 0.36f * s, 0.07f * s);
  g = unite(g, segment({cx - 0.36f * s, cy}, {cx + 0.36f * s, cy}, 0.06f * s));
  g = unite(g, segment({cx, cy - 0.36f * s}, {cx, cy + 0.36f * s}, 0.06f * s));
  // A large ring set off to one side crosses the globe as a curved meridian, here at -0.12 s from
  // the centre. The clip removes the part outside the globe, and the next line mirrors it.
  g = unite(g, intersect(ring(cx + 0.3f * s, cy, 0.42f * s, 0.06f * s), circle(cx, cy, 0.36f * s)));
  g = unite(g, intersect(ring(cx - 0.3f * s, cy, 0.42f * s, 0.06f * s), circle(cx, cy, 0.36f * s)));
  return g;
}

Shape pedal(float cx, float cy, float s) {
  Shape pad = roundRect(cx - 0.32f * s, cy - 0.3f * s, 0.64f * s, 0.34f * s, 0.08f * s);
  for (int i = 0; i < 3; ++i)
    pad = subtract(pad, roundRect(cx - 0.22f * s, cy - 0.23f * s + float(i) * 0.09f * s, 0.44f * s,
                                  0.035f * s, 0.015f * s));
  Shape arm = segment({cx, cy + 0.02f * s}, {cx + 0.14f * s, cy + 0.38f * s}, 0.1f * s);
  return unite(pad, arm);
}

Shape tilt(float cx, float cy, float s, bool forward) {
  // A small bike tipped the way the button leans it, under a curved arrow.
  float k = forward ? -1.0f : 1.0f;  // screen rotation sign: back lifts the nose
  // Every fraction below is of this enlarged s, including the drop of the wheel line that makes
  // room for the arrow above the bike.
  s *= 1.2f;
  float by = cy + 0.14f * s;
  Shape bike =
      unite(ring(cx - 0.2f * s, by, 0.1f * s, 0.05f * s), ring(cx + 0.2f * s, by, 0.1f * s, 0.05f * s));
  bike = unite(bike, segment({cx - 0.2f * s, by}, {cx - 0.02f * s, by - 0.12f * s}, 0.06f * s));
  bike = unite(bike, segment({cx - 0.02f * s, by - 0.12f * s}, {cx + 0.2f * s, by}, 0.06f * s));
  bike = unite(bike, segment({cx + 0.2f * s, by}, {cx + 0.14f * s, by - 0.17f * s}, 0.06f * s));
  // Forward turns by +20 degrees and back by -20, about the midpoint between the wheels.
  bike = rotate(bike, cx, by, -k * 20.0f);
  float r = 0.44f * s;
  Shape curve = arc(cx, by, r, 0.08f * s, 40, 140);
  // The arc passes over the top from 40 to 140 degrees. The head sits at its right end for forward
  // and at its left end for back, and dir is the downward tangent there: about (0.64, 0.77) or
  // (-0.64, 0.77).
  float endDeg = forward ? 40.0f : 140.0f;
  float a = endDeg * kPi / 180.0f;
  Vec2 end{cx + r * std::cos(a), by - r * std::sin(a)};
  Vec2 dir = forward ? Vec2{std::sin(a), std::cos(a)} : Vec2{-std::sin(a), -std::cos(a)};
  return unite(bike, unite(curve, arrowHead(end, dir, 0.14f * s)));
}

Shape starShape(float cx, float cy, float s) {
  return inflate(star(cx, cy, 0.44f * s, 0.2f * s, 5), 0.02f * s);
}

Shape check(float cx, float cy, float s) {
  Vec2 a{cx - 0.3f * s, cy}, b{cx - 0.08f * s, cy + 0.22f * s}, c{cx + 0.32f * s, cy - 0.24f * s};
  return unite(segment(a, b, 0.15f * s), segment(b, c, 0.15f * s));
}

Shape flag(float cx, float cy, float s) {
  Shape pole = segment({cx - 0.3f * s, cy - 0.38f * s}, {cx - 0.3f * s, cy + 0.4f * s}, 0.07f * s);
  Shape cloth = rect(cx - 0.27f * s, cy - 0.36f * s, 0.6f * s, 0.4f * s);
  // A rectangle without area gives the loop something to unite with. The cells where i + j is odd,
  // four of the eight, are then cut out to make the chequered pattern.
  Shape holes = rect(0, 0, 0, 0);
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 4; ++i)
      if ((i + j) % 2 == 1)
        holes = unite(holes, rect(cx - 0.27f * s + float(i) * 0.15f * s, cy - 0.36f * s + float(j) * 0.2f * s,
                                  0.15f * s, 0.2f * s));
  return unite(pole, subtract(cloth, holes));
}

}  // namespace icon

void drawIcon(Image& img, const Shape& s, Rgba c, float shadow) {
  // The shape's coordinates are pixels of the whole picture, and the one mask serves both shadow
  // and fill so that they match exactly.
  Mask m = rasterize(img.width(), img.height(), s);
  // The shadow value also sets the drop: 3 gives a downward offset of 2 pixels after rounding.
  // Zero or less draws no shadow.
  if (shadow > 0) img.shadow(m, shadow, 0, int(std::lround(shadow * 0.7f)), Rgba{0, 0, 0, 0.4f});
  img.fill(m, c);
}

void iconButton(Image& img, const Fonts& f, const Shape& iconShape, const std::string& label, Rgba base) {
  // The button fills the picture less 6% of its width on each side: a 200 pixel square gives a
  // margin of 12 and a box of 176. The caller must place iconShape in picture coordinates to
  // match, as it is not moved here.
  Box b = inset(img, float(img.width()) * 0.06f);
  buttonFace(img, b, base, b.w * 0.22f);
  drawIcon(img, iconShape, pal::cream, 2.5f);
  if (!label.empty()) {
    float lip = std::max(3.0f, b.h * 0.07f);
    TextStyle ts;
    ts.size = (b.h - lip) * 0.16f;
    ts.maxWidth = b.w * 0.84f;
    ts.color = pal::cream;
    ts.outline = 1.2f;
    ts.outlineColor = shade(base, -0.55f);
    // The word is centred at 82% of the face height, so an icon used with a label has to leave
    // that lower part free.
    drawText(img, f.bold, label, b.cx(), b.y + (b.h - lip) * 0.82f, ts);
  }
}

// ---- bikes ----

const BikeLook& bikeLook(int k) {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The four numbers in each row are style, speed, grip and air.
  static const std::vector<BikeLook> looks = {
      {"ROOKIE 125", hex(0xFF8A1F), 0, 2, 2, 2},   {"DUST RUNNER", hex(0xE5484D), 0, 2, 3, 3},
      {"CANYON 250", hex(0x2FBF71), 0, 3, 3, 3},   {"VIPER R", hex(0x3C8DFF), 1, 4, 3, 3},
      {"THUNDER V", hex(0x9B59E0), 2, 3, 4, 3},    {"NITRO X", hex(0xFFC93C), 1, 4, 4, 4},
      {"IRON CRUISER", hex(0x9AA6B8), 2, 4, 5, 4}, {"PHANTOM GT", hex(0xE8E8F0), 1, 5, 5, 5},
  };
  // Numbers outside the range are clamped: 0 gives the first bike and 99 the last. The 8 has to
  // follow the number of rows, or later rows stay out of reach.
  return looks[size_t(std::clamp(k, 1, 8) - 1)];
}

void drawBike(Image& img, float x, float groundY, float length, const BikeLook& look) {
  // Parts are laid out on a 100-unit grid: x along the bike, y up from the ground.
  int w = img.width(), h = img.height();
  float u = length / 100.0f;
  // Turns grid units into pixels and flips y. With x = 10, groundY = 100 and length = 200, u is 2
  // and P(18, 16) becomes (46, 68).
  auto P = [&](float a, float b) { return Vec2{x + a * u, groundY - b * u}; };
  auto poly = [&](std::initializer_list<std::pair<float, float>> pts) {
    std::vector<Vec2> v;
    for (auto& p : pts) v.push_back(P(p.first, p.second));
    return polygon(v);
  };
  auto seg = [&](float a0, float b0, float a1, float b1, float wd) {
    return segment(P(a0, b0), P(a1, b1), wd * u);
  };
  // Takes the lower left and upper right corners on the grid. roundRect wants the top left one,
  // hence a0 paired with b1.
  auto box = [&](float a0, float b0, float a1, float b1, float r) {
    Vec2 tl = P(a0, b1);
    return roundRect(tl.x, tl.y, (a1 - a0) * u, (b1 - b0) * u, r * u);
  };
  // A distance of 1e9 everywhere means no point is inside, so a part that a style leaves unset,
  // such as the glass of the dirt bike, paints nothing.
  Shape none = [](float, float) { return 1e9f; };

  struct Wheel {
    float x, y, r;
  };
  // Centres and radii are in grid units. In every style a wheel's y equals its radius, which makes
  // the tyre just touch the ground; change the two together.
  Wheel rear{18, 16, 16}, front{82, 16, 16};
  Shape metalParts = none, chrome = none, engine = none, body = none, seat = none, glass = none, fork = none;
  if (look.style == 0) {  // dirt bike: tall, long flat seat, high fenders
    rear = {17, 17, 17}, front = {83, 17, 17};
    metalParts = unite(seg(17, 17, 46, 30, 4.2f), seg(46, 30, 66, 50, 4));
    engine = box(38, 16, 56, 32, 3);
    chrome = seg(46, 33, 16, 44, 4.2f);
    fork = unite(seg(83, 17, 72, 60, 3.4f), seg(69, 61, 79, 64, 2.6f));
    body = unite(
        poly({{48, 44}, {58, 51}, {71, 54}, {73, 46}, {63, 38}, {50, 38}}),
        unite(poly({{6, 49}, {30, 47}, {31, 43}, {12, 45}}), poly({{30, 43}, {45, 45}, {47, 35}, {34, 33}})));
    body = unite(body, poly({{73, 41}, {95, 40}, {94, 37}, {75, 37}}));
    seat = poly({{24, 47}, {57, 51}, {57, 48}, {27, 44}});
  } else if (look.style == 1) {  // sport bike: one fairing from nose to tail
    metalParts = seg(18, 16, 44, 26, 4.5f);
    engine = box(38, 13, 60, 30, 3);
    chrome = seg(44, 18, 24, 30, 5);
    fork = seg(82, 16, 72, 50, 3.4f);
    body = poly({{87, 38},
                 {81, 51},
                 {71, 54},
                 {61, 51},
                 {50, 51},
                 {44, 47},
                 {26, 48},
                 {10, 53},
                 {15, 46},
                 {34, 39},
                 {46, 32},
                 {60, 23},
                 {74, 26},
                 {84, 32}});
    seat = poly({{44, 47}, {27, 49}, {26, 46.5f}, {43, 45}});
    glass = poly({{81, 51}, {74, 57}, {70, 55}, {76, 50}});
  } else {  // cruiser: long and low, raked fork, tall bars
    // Any style other than 0 and 1 ends up in this branch.
    rear = {16, 16, 16}, front = {87, 14, 14};
    metalParts = unite(seg(16, 16, 40, 20, 4.5f), unite(seg(40, 20, 66, 44, 4), seg(66, 44, 58, 18, 3.5f)));
    // Two upright cylinders turned 18 degrees in opposite directions form a V. The pivots go
    // through P because rotate works in pixels, while box takes grid units.
    engine = unite(rotate(box(41, 16, 49, 36, 2), P(45, 18).x, P(45, 18).y, -18),
                   rotate(box(49, 16, 57, 36, 2), P(53, 18).x, P(53, 18).y, 18));
    chrome = unite(seg(42, 18, 4, 21, 5), unite(seg(46, 23, 6, 26, 4.5f), seg(21, 32, 15, 52, 2.6f)));
    fork = unite(seg(87, 14, 68, 52, 3.2f), unite(seg(68, 52, 63, 63, 2.6f), seg(63, 63, 57, 61, 2.6f)));
    body = poly({{44, 40}, {52, 45}, {64, 45}, {67, 40}, {58, 35}, {46, 35}});
    // The fender follows the rear wheel: its middle line has a radius of 19 against the wheel's
    // 16, so half its 4.5 width still leaves a gap of 0.75 units.
    body = unite(body, arc(P(16, 16).x, P(16, 16).y, 19 * u, 4.5f * u, 30, 175));
    seat = poly({{21, 33}, {44, 37}, {44, 33}, {25, 29}});
    glass = circle(P(71, 44).x, P(71, 44).y, 3.2f * u);
  }

  Rgba metal = hex(0x8E98A8), dark = hex(0x1C1F26), tyre = hex(0x15171C);
  Rgba paint = look.body;
  auto fillShape = [&](const Shape& s, const Paint& p) { img.fill(rasterize(w, h, s), p); };
  auto fillColour = [&](const Shape& s, Rgba c) { img.fill(rasterize(w, h, s), c); };

  // The ground shadow lies half above and half below groundY and is then blurred, so the picture
  // needs some room under the wheels.
  img.fill(
      blur(rasterize(w, h, roundRect(x + 2 * u, groundY - 2.5f * u, length - 4 * u, 5 * u, 2.5f * u)), 3 * u),
      Rgba{0, 0, 0, 0.35f});
  // From here parts are painted from back to front: frame, engine, exhaust metal, wheels, then
  // fork, body, seat and glass. The fork must follow the wheels to lie over the front one, and the
  // body then covers the fork where they overlap.
  fillColour(metalParts, metal);
  fillShape(engine, vgradient(groundY - 34 * u, hex(0x5E6776), groundY - 12 * u, hex(0x2C313B)));
  fillShape(chrome, vgradient(groundY - 45 * u, hex(0xE3E8EF), groundY - 15 * u, hex(0x6E7786)));
  for (const Wheel& wh : {rear, front}) {
    Vec2 c = P(wh.x, wh.y);
    float r = wh.r * u;
    // The ring's middle line at 0.86 r plus half its width, 0.14 r, puts the tyre's outer edge
    // exactly at r.
    fillColour(ring(c.x, c.y, r * 0.86f, r * 0.28f), tyre);
    fillColour(ring(c.x, c.y, r * 0.64f, r * 0.09f), metal);
    Shape spokes = circle(c.x, c.y, r * 0.16f);
    // Each segment spans the full diameter, so six of them at 30 degree steps make twelve spokes.
    // They end at 0.62 r, inside the metal rim.
    for (int i = 0; i < 6; ++i)
      spokes = unite(spokes, rotate(segment({c.x - r * 0.62f, c.y}, {c.x + r * 0.62f, c.y}, r * 0.05f), c.x,
                                    c.y, 30.0f * float(i)));
    fillColour(spokes, withAlpha(metal, 0.85f));
  }
  fillColour(fork, metal);
  // A slightly larger dark copy goes under the body, which then covers all but a 0.9 unit outline.
  fillColour(inflate(body, 0.9f * u), withAlpha(dark, 0.75f));
  fillShape(body, vgradient(groundY - 56 * u, shade(paint, 0.28f), groundY - 24 * u, shade(paint, -0.3f)));
  fillColour(seat, dark);
  fillColour(glass, withAlpha(hex(0xBFE6FF), 0.85f));
}

// ---- stars ----

void starRow(Image& img, Box b, int filled) {
  const float scales[5] = {0.86f, 0.94f, 1.0f, 0.94f, 0.86f};
  // The width is divided by 5.2 rather than 5 to keep a little space between stars: a box 520 wide
  // gives a side of at most 100 in slots of 104.
  float side = std::min(b.h, b.w / 5.2f);
  for (int i = 0; i < 5; ++i) {
    float cx = b.x + b.w * (float(i) + 0.5f) / 5.0f;
    // Sets the stars in a shallow arch. With a side of 100 the middle one is raised by 4 pixels,
    // its neighbours are lowered by 4 and the outer two by 8.
    float cy = b.cy() + (i == 2 ? -side * 0.04f : float(std::abs(i - 2)) * side * 0.04f);
    float s = side * scales[i];
    Shape st = icon::starShape(cx, cy, s);
    Mask m = rasterize(img.width(), img.height(), st);
    img.shadow(m, 4, 0, 3, Rgba{0, 0, 0, 0.4f});
    Mask rim = rasterize(img.width(), img.height(), inflate(st, 2.5f));
    // A count of zero or less leaves all five stars grey, and five or more turns them all gold.
    if (i < filled) {
      img.fill(rim, pal::orangeDark);
      img.fill(m, vgradient(cy - s * 0.45f, hex(0xFFE58A), cy + s * 0.4f, pal::gold));
      // The highlight is the part of the star above cy - 0.1 s, as the rectangle starts at cy - s
      // and is 0.9 s high.
      img.fill(rasterize(img.width(), img.height(), intersect(st, rect(cx - s, cy - s, 2 * s, s * 0.9f))),
               Rgba{1, 1, 1, 0.22f});
    } else {
      img.fill(rim, pal::greyDark);
      img.fill(m, withAlpha(pal::navyLight, 0.9f));
    }
  }
}

// ---- outdoor scene ----

void outdoorScene(Image& img, uint32_t seed, bool sunset) {
  int w = img.width(), h = img.height();
  float fw = float(w), fh = float(h);
  Rgba top = sunset ? hex(0x1B2A57) : pal::skyTop, bottom = sunset ? hex(0xFFA552) : pal::skyBottom;
  img.clear(vgradient(0, top, fh * 0.75f, bottom));
  Vec2 sun{fw * (sunset ? 0.72f : 0.8f), fh * (sunset ? 0.58f : 0.2f)};
  // The wide blurred disc makes the glow and must come before the smaller sharp sun painted over
  // it.
  img.fill(blur(rasterize(w, h, circle(sun.x, sun.y, fh * 0.12f)), fh * 0.08f),
           withAlpha(sunset ? hex(0xFFD27A) : hex(0xFFFBE0), 0.7f));
  img.fill(rasterize(w, h, circle(sun.x, sun.y, fh * 0.07f)), sunset ? hex(0xFFE3A0) : hex(0xFFFDF2));
  // Only the clouds draw from the generator, so the seed changes them alone; sun and hills are the
  // same for every seed.
  Rng rng(seed);
  for (int c = 0; c < 6; ++c) {
    // Each cloud takes three numbers in a fixed order: x, y, size. Adding, removing or swapping a
    // draw changes the clouds that an existing seed gives.
    float cx = rng.range(0.05f, 0.95f) * fw, cy = rng.range(0.08f, 0.38f) * fh,
          s = rng.range(0.6f, 1.2f) * fh * 0.06f;
    Shape cloud = roundRect(cx - s * 2.2f, cy, s * 4.4f, s * 1.1f, s * 0.55f);
    cloud = unite(cloud, unite(circle(cx - s * 0.9f, cy + s * 0.1f, s * 0.9f),
                               circle(cx + s * 0.4f, cy - s * 0.1f, s * 1.2f)));
    Mask m = rasterize(w, h, cloud);
    // A tinted copy moved down by a quarter of s goes first; the lighter cloud then covers most of
    // it and leaves a shaded underside.
    img.fill(offset(blur(m, 3), 0, int(s * 0.25f)), withAlpha(sunset ? hex(0xB0577A) : hex(0x9CC6E8), 0.5f));
    img.fill(blur(m, 1.5f), withAlpha(sunset ? hex(0xFFD0B0) : hex(0xFFFFFF), 0.92f));
  }
  auto hills = [&](float base, float amp, float freq, float phase, Rgba topC, Rgba botC) {
    // The outline starts and ends 10 pixels outside the picture on the left, right and bottom, so
    // only the wavy top edge is ever visible.
    std::vector<Vec2> pts{{-10, fh + 10}};
    for (int i = 0; i <= 64; ++i) {
      float t = float(i) / 64.0f;
      // The weights 0.6 and 0.4 add up to 1, which keeps y within base plus or minus amp. The
      // gradient can therefore start at base - amp without a crest rising above it.
      float y =
          base + amp * (std::sin(t * freq + phase) * 0.6f + std::sin(t * freq * 2.3f + phase * 1.7f) * 0.4f);
      pts.push_back({t * (fw + 20) - 10, y});
    }
    pts.push_back({fw + 10, fh + 10});
    img.fill(rasterize(w, h, polygon(pts)), vgradient(base - amp, topC, fh, botC));
  };
  // The farther, higher row is painted first so that the nearer one overlaps it. The two rows use
  // different frequencies and phases, so their crests do not line up.
  if (sunset) {
    hills(fh * 0.7f, fh * 0.05f, 7, 0.4f, hex(0x6B3C6E), hex(0x3A2450));
    hills(fh * 0.82f, fh * 0.04f, 5, 2.0f, hex(0x2E1E40), hex(0x150F24));
  } else {
    hills(fh * 0.68f, fh * 0.05f, 7, 0.4f, hex(0x8CC7A0), hex(0x6FAE8A));
    hills(fh * 0.8f, fh * 0.045f, 5, 2.0f, hex(0x5BAF5E), hex(0x3F8A48));
  }
}

}  // namespace assetgen
