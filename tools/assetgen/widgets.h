#pragma once
// The game's look: palette, buttons, panels, icons and the bike silhouette, built on
// the primitives of canvas.h so every picture shares one style.

#include <string>

#include "canvas.h"
#include "text.h"

namespace assetgen {

/// One palette for the whole game.
namespace pal {
inline const Rgba navyDeep = hex(0x0B1528);
inline const Rgba navy = hex(0x15284A);
inline const Rgba navyLight = hex(0x2A4A7C);
inline const Rgba orange = hex(0xFF8A1F);
inline const Rgba orangeDark = hex(0xC25606);
inline const Rgba cream = hex(0xF7F2E4);
inline const Rgba green = hex(0x2FBF71);
inline const Rgba greenDark = hex(0x1A7A46);
inline const Rgba grey = hex(0x8C95A5);
inline const Rgba greyDark = hex(0x4A5263);
inline const Rgba red = hex(0xE5484D);
inline const Rgba gold = hex(0xFFC93C);
inline const Rgba skyTop = hex(0x2F8FE0);
inline const Rgba skyBottom = hex(0xC4E9FF);
inline const Rgba ink = hex(0x0A0F1A);
}  // namespace pal

/// The two fonts every picture draws with.
struct Fonts {
  Font bold;     ///< DejaVu Sans Bold
  Font regular;  ///< DejaVu Sans
};

struct Box {
  float x, y, w, h;
  float cx() const { return x + w * 0.5f; }
  float cy() const { return y + h * 0.5f; }
};

/// The whole picture, less a margin on every side.
Box inset(const Image& img, float margin);

/// A raised, glossy rounded button face (shadow, darker lip, gradient, gloss).
void buttonFace(Image& img, Box b, Rgba base, float radius);
/// A button face with one word (or two lines) across it.
void labelButton(Image& img, const Fonts& f, Box b, const std::string& label, Rgba base);
/// A panel: deep navy body, orange rim, optional title band.
void panel(Image& img, Box b, const Fonts& f, const std::string& title, float radius = 28);
/// A soft pill that holds a short text (score boxes, hints).
void pill(Image& img, Box b, Rgba fill, float radius);

/// Icons: shapes centred on (cx, cy) fitting a square of side s.
namespace icon {
Shape play(float cx, float cy, float s);
Shape pause(float cx, float cy, float s);
Shape home(float cx, float cy, float s);
Shape retry(float cx, float cy, float s);
Shape gear(float cx, float cy, float s);
Shape speaker(float cx, float cy, float s);
Shape soundWaves(float cx, float cy, float s);
Shape cross(float cx, float cy, float s, float thickness = 0.16f);
Shape chevron(float cx, float cy, float s, bool right);
Shape arrowUp(float cx, float cy, float s);
Shape lock(float cx, float cy, float s, bool open = false);
Shape trophy(float cx, float cy, float s);
Shape bars(float cx, float cy, float s);
Shape gamepad(float cx, float cy, float s);
Shape share(float cx, float cy, float s);
Shape person(float cx, float cy, float s);
Shape bubble(float cx, float cy, float s);
Shape globe(float cx, float cy, float s);
Shape pedal(float cx, float cy, float s);
Shape tilt(float cx, float cy, float s, bool forward);
Shape starShape(float cx, float cy, float s);
Shape check(float cx, float cy, float s);
Shape flag(float cx, float cy, float s);
}  // namespace icon

/// Draws an icon in a colour with a soft dark shadow under it.
void drawIcon(Image& img, const Shape& s, Rgba c, float shadow = 3);
/// A rounded square button with an icon and a small word under it.
void iconButton(Image& img, const Fonts& f, const Shape& iconShape, const std::string& label, Rgba base);

/// Looks of the eight bikes.
struct BikeLook {
  std::string name;      ///< shown on its card
  Rgba body;             ///< paint colour
  int style;             ///< 0 dirt, 1 sport, 2 cruiser
  int speed, grip, air;  ///< 1..5 stat bars
};
/// Bike k (1..8).
const BikeLook& bikeLook(int k);
/// Side silhouette of a bike: left end at x, wheels on groundY, `length` pixels long.
void drawBike(Image& img, float x, float groundY, float length, const BikeLook& look);

/// A row of five stars with the first `filled` gold.
void starRow(Image& img, Box b, int filled);

/// Sky gradient with soft clouds and two rows of hills (backgrounds).
void outdoorScene(Image& img, uint32_t seed, bool sunset);

}  // namespace assetgen
