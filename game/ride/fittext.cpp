/*
 * Reads the authored rectangle of the image, scales width and height for the current screen width
 * and drops the old offset; a rectangle that `scaleFrom` turns down stays as it was.
 */
#include "game/ride/fittext.h"

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/screen_image.h"

using namespace engine;

void fittext::Start() {
  auto* img = GetComponent<ScreenImage>();
  if (!img) {
    Debug::LogError("fittext on \"" + name() + "\": no screen image to size");
    return;
  }
  const float W = static_cast<float>(Screen::width());
  if (sizing.scaleFrom(img->pixelInset, 1280, 720, "fittext (\"" + name() + "\")"))
    img->pixelInset = Rect{0, 0, sizing.scaledWidth(W), sizing.scaledHeight(W)};
}
