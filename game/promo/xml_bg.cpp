/*
 * Stretches one scene image to the screen size read at start; if imageOf returns null, nothing is
 * resized.
 */
#include "game/promo/xml_bg.h"

#include "engine/application.h"
#include "game/promo/promo_image.h"

using namespace engine;

void xmlBg::Start() {
  loadTexture = promo::imageOf("LoadingXMLBg", "xmlBg");
  if (loadTexture)
    loadTexture->pixelInset =
        Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}
