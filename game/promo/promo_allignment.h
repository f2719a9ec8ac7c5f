#pragma once
// Sizes the scene image "promo" at start: half the screen width wide, a quarter high.

#include "engine/component.h"
#include "engine/object.h"
#include "engine/screen_image.h"

class promoAllignment : public engine::Behaviour {
 public:
  engine::Ref<engine::ScreenImage> promoAd;  ///< the image of "promo", found at start

  void Start() override;
};
