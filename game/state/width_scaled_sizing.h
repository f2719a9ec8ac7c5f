#pragma once
// Width-scaled sizing: an image authored for a page `pageres` pixels wide keeps its
// aspect ratio and takes the share of the screen width it had on that page (its
// height, too, follows the width). Several screens run these four steps with
// working values of their own, so the steps and values live in this small mixin.

#include <string_view>

#include "engine/math.h"

class WidthScaledSizing {
 public:
  float xval = 0;      ///< authored width / height
  float xdashval = 0;  ///< authored width × minscreen / pageres
  float ydashval = 0;  ///< minscreen / xdashval: the screen width over the scaled width
  float zval = 0;      ///< xval × ydashval: the screen width over the scaled height

  /// xval := buttonwidth / buttonheight.
  void xfun(float buttonwidth, float buttonheight);
  /// xdashval := buttonwidth × minscreen / pageres.
  void xdashfun(float buttonwidth, float pageres, float minscreen);
  /// ydashval := minscreen / xdashval.
  void ydashfun(float minscreen, float xdashval);
  /// zval := xval × ydashval.
  void zfun();
  /// The four steps in order for an authored size (pixels) on a page `pageres` pixels wide.
  void buttoncalculations(float buttonwidth, float buttonheight, float pageres, float minscreen);

  /// Runs the four steps for `authored`; false, with one log line naming `who`, when a side is not positive
  /// (the caller then keeps the image's rectangle rather than divide by zero).
  bool scaleFrom(engine::Rect authored, float pageres, float minscreen, std::string_view who);
  /// The scaled width for a screen `screenWidth` pixels wide (W / ydashval), pixels.
  float scaledWidth(float screenWidth) const { return screenWidth / ydashval; }
  /// The scaled height for a screen `screenWidth` pixels wide (W / zval), pixels.
  float scaledHeight(float screenWidth) const { return screenWidth / zval; }
};

namespace engine {
class ScreenImage;
}

/// How the fit rule scales a page's images.
enum class FitScale {
  /// By the screen width over 1280 at every shape (the popups).
  ScreenWidth,
  /// By min(W / 1280, H / 720): the same as ScreenWidth up to 16:9, but a wider screen sizes by its height,
  /// so buttons placed for 16:9 do not grow into each other; an image authored as wide as the page still
  /// spans the screen's width (the menu and the results screens).
  PageCapped,
};

/// The page scale of PageCapped for a screen W × H pixels: min(W / 1280, H / 720) (unitless).
float cappedPageScale(int W, int H);
/// True when PageCapped sizes a screen W × H pixels by its height (the screen is wider than 16:9).
bool pageCapped(int W, int H);
/// The width in pixels the 1280-pixel page takes on a screen W × H under PageCapped: W, or H × 16 / 9 when
/// the screen is wider than 16:9.
float cappedPageWidth(int W, int H);

/// The fit rule of the popups and results screens: an image tagged "bg" covers the screen, centred on its
/// anchor (−W/2, −H/2, W, H with integer halves); any other keeps its aspect ratio, is width-scaled from
/// its authored rectangle (page 1280, minimum 480) and centred on its anchor. `sizing` keeps the values of
/// the last image sized; an image with a zero side keeps its rectangle (one log line naming `who`).
void fitToScreen(engine::ScreenImage& image, WidthScaledSizing& sizing, std::string_view who,
                 FitScale scale = FitScale::ScreenWidth);
