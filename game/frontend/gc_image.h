#pragma once
// Sizes the loading picture to the screen and the title to a third of it.

#include "engine/component.h"
#include "engine/object.h"
#include "engine/screen_image.h"

class gcImage : public engine::Behaviour {
 public:
  engine::Ref<engine::ScreenImage> loadTexture;  ///< the image "Loading", found at start
  engine::Ref<engine::ScreenImage> title;        ///< the image "Title", found at start

  void Start() override;
};
