/*
 * Gives one scene image a size worked out once from the screen width, in whole pixels: 1023 gives
 * 511 by 255.
 */
#include "game/promo/promo_allignment.h"

#include "engine/application.h"
#include "game/promo/promo_image.h"

using namespace engine;

void promoAllignment::Start() {
  promoAd = promo::imageOf("promo", "promoAllignment");
  const int w = Screen::width();
  if (promoAd) promoAd->pixelInset = Rect{0, 0, static_cast<float>(w / 2), static_cast<float>(w / 4)};
}
