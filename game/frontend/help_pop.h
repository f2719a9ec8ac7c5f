#pragma once
// Sizes the help popup's close button at start.

#include "engine/component.h"
#include "engine/object.h"
#include "engine/screen_image.h"

class helpPop : public engine::Behaviour {
 public:
  engine::Ref<engine::ScreenImage> helpClose;  ///< the image "helpClose", found at start

  void Start() override;
};
