#pragma once
// Sizes the scene image "LoadingXMLBg" to cover the screen at start.

#include "engine/component.h"
#include "engine/object.h"
#include "engine/screen_image.h"

class xmlBg : public engine::Behaviour {
 public:
  engine::Ref<engine::ScreenImage> loadTexture;  ///< the image of "LoadingXMLBg", found at start

  void Start() override;
};
