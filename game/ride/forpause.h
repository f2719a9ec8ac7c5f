#pragma once
// Sizes the images of a popup to the screen when the popup is first shown: each
// image below this object by the fit rule ("bg" covers the screen, the others keep
// their aspect ratio, scaled with the screen width and centred on their anchors).
// The popup's own image keeps the rectangle its owner gave it.

#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/screen_image.h"
#include "game/state/width_scaled_sizing.h"

class forpause : public engine::Behaviour, public WidthScaledSizing {
 public:
  engine::Ref<engine::GameObject> menu;                   ///< the popup whose images are collected
  std::vector<engine::Ref<engine::ScreenImage>> menutextures;  ///< the images below `menu`
  std::vector<engine::Ref<engine::ScreenImage>> allscreens;    ///< the images below this object, sized

  void Start() override;
};
