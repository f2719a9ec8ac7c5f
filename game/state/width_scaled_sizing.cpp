/*
 * Fits images to the screen: fitToScreen stretches "bg" images and passes others through
 * scaleFrom, which leaves in the sizing object the divisors that scaledWidth and scaledHeight
 * apply to the screen width.
 */
#include "game/state/width_scaled_sizing.h"

#include <cstdio>
#include <string>

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/screen_image.h"

using namespace engine;

void WidthScaledSizing::xfun(float buttonwidth, float buttonheight) { xval = buttonwidth / buttonheight; }
void WidthScaledSizing::xdashfun(float buttonwidth, float pageres, float minscreen) {
  xdashval = buttonwidth * minscreen / pageres;
}
void WidthScaledSizing::ydashfun(float minscreen, float xdash) { ydashval = minscreen / xdash; }
void WidthScaledSizing::zfun() { zval = xval * ydashval; }

// Order matters: ydashfun needs xdashval, and zfun needs xval and ydashval. For 320 x 160 with
// 1280 and 480: 2, 120, 4, 8, so a 1920 px wide screen gives 480 x 240.
void WidthScaledSizing::buttoncalculations(float buttonwidth, float buttonheight, float pageres, float minscreen) {
  xfun(buttonwidth, buttonheight);
  xdashfun(buttonwidth, pageres, minscreen);
  ydashfun(minscreen, xdashval);
  zfun();
}

bool WidthScaledSizing::scaleFrom(Rect authored, float pageres, float minscreen, std::string_view who) {
  // The negated tests also reject NaN sides.
  if (!(authored.width > 0) || !(authored.height > 0)) {
    char size[64];
    std::snprintf(size, sizeof size, "%g x %g", authored.width, authored.height);
    Debug::LogWarning(std::string(who) + ": an image authored " + size + " px cannot be scaled; it keeps its rectangle");
    return false;
  }
  buttoncalculations(authored.width, authored.height, pageres, minscreen);
  return true;
}

void fitToScreen(ScreenImage& image, WidthScaledSizing& sizing, std::string_view who) {
  const int W = Screen::width(), H = Screen::height();
  if (image.gameObject()->CompareTag("bg")) {
    image.pixelInset = Rect{static_cast<float>(-W / 2), static_cast<float>(-H / 2), static_cast<float>(W),
                            static_cast<float>(H)};
    return;
  }
  const std::string label = std::string(who) + " (\"" + image.gameObject()->name + "\")";
  if (!sizing.scaleFrom(image.pixelInset, 1280, 480, label)) return;
  const float w = sizing.scaledWidth(static_cast<float>(W)), h = sizing.scaledHeight(static_cast<float>(W));
  // This replaces the authored size scaleFrom read, so a second call would scale the result again
  // on any width but 1280.
  image.pixelInset = Rect{-0.5f * w, -0.5f * h, w, h};
}
