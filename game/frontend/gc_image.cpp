/*
 * Looks up two images by object name at start and sizes each one found. The title's thirds are
 * whole-number divisions: a width of 800 gives 266.
 */
#include "game/frontend/gc_image.h"

#include "engine/application.h"
#include "game/frontend/loading.h"

using namespace engine;

void gcImage::Start() {
  const int w = Screen::width(), h = Screen::height();
  loadTexture = frontend::imageOf("Loading", "gcImage");
  if (loadTexture) loadTexture->pixelInset = Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
  title = frontend::imageOf("Title", "gcImage");
  if (title) title->pixelInset = Rect{0, 0, static_cast<float>(w / 3), static_cast<float>(h / 3)};
}
