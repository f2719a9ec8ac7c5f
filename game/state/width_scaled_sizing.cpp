/*
 * Scales images authored for a 1280-pixel page to the real screen. fitToScreen() runs the four
 * steps through scaleFrom(), which leaves two ratios in the sizing object, then divides the page's
 * width on this screen by them to get the image's size. The ratios must be computed before
 * scaledWidth() or scaledHeight() is asked.
 */
#include "game/state/width_scaled_sizing.h"

#include <algorithm>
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

// The order matters, as each later step reads an earlier result. A 320 x 80 image with page 1280
// and minimum 480 gives xval 4, xdashval 120, ydashval 4 and zval 16, so a 1920-pixel screen shows
// it 480 x 120.
void WidthScaledSizing::buttoncalculations(float buttonwidth, float buttonheight, float pageres,
                                           float minscreen) {
  xfun(buttonwidth, buttonheight);
  xdashfun(buttonwidth, pageres, minscreen);
  ydashfun(minscreen, xdashval);
  zfun();
}

bool WidthScaledSizing::scaleFrom(Rect authored, float pageres, float minscreen, std::string_view who) {
  // Written as a negated test so that a NaN side is refused as well.
  if (!(authored.width > 0) || !(authored.height > 0)) {
    char size[64];
    std::snprintf(size, sizeof size, "%g x %g", authored.width, authored.height);
    Debug::LogWarning(std::string(who) + ": an image authored " + size +
                      " px cannot be scaled; it keeps its rectangle");
    return false;
  }
  buttoncalculations(authored.width, authored.height, pageres, minscreen);
  return true;
}

float cappedPageScale(int W, int H) {
  return std::min(static_cast<float>(W) / 1280.f, static_cast<float>(H) / 720.f);
}

// Cross-multiplying integers keeps exact 16:9 uncapped: 1920 x 1080 gives 1382400 on both sides.
bool pageCapped(int W, int H) { return static_cast<long>(W) * 720 > static_cast<long>(H) * 1280; }

float cappedPageWidth(int W, int H) {
  return pageCapped(W, H) ? static_cast<float>(H) * 1280.f / 720.f : static_cast<float>(W);
}

void fitToScreen(ScreenImage& image, WidthScaledSizing& sizing, std::string_view who, FitScale scale) {
  const int W = Screen::width(), H = Screen::height();
  if (image.gameObject()->CompareTag("bg")) {
    image.pixelInset = Rect{static_cast<float>(-W / 2), static_cast<float>(-H / 2), static_cast<float>(W),
                            static_cast<float>(H)};
    return;
  }
  const std::string label = std::string(who) + " (\"" + image.gameObject()->name + "\")";
  const float authoredWidth = image.pixelInset.width;
  if (!sizing.scaleFrom(image.pixelInset, 1280, 480, label)) return;
  // The width the page's 1280 pixels take on this screen: all of it, unless capped by the height.
  const bool capped = scale == FitScale::PageCapped && pageCapped(W, H);
  const float pageWidth = capped ? cappedPageWidth(W, H) : static_cast<float>(W);
  float w = sizing.scaledWidth(pageWidth);
  const float h = sizing.scaledHeight(pageWidth);
  // On 2400 x 1080 the page takes 1920 pixels; the band is widened to 2400 while its height still
  // follows 1920.
  if (capped && authoredWidth >= 1280.f) w = static_cast<float>(W);  // a band spans the screen
  // This replaces the authored size, so a second call would scale again: at width 1920, 320
  // becomes 480, then 720.
  image.pixelInset = Rect{-0.5f * w, -0.5f * h, w, h};
}
