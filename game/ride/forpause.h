#pragma once
// Sizes the images of a popup to the screen when the popup is first shown: its own
// image and each image below this object by the fit rule ("bg" covers the screen, the
// others keep their aspect ratio, scaled with the screen width and centred on their
// anchors). A popup whose own image is a veil over the whole screen tags it "bg".

#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/screen_image.h"
#include "game/state/width_scaled_sizing.h"

class forpause : public engine::Behaviour, public WidthScaledSizing {
 public:
  engine::Ref<engine::GameObject> menu;                        ///< the popup whose images are collected
  std::vector<engine::Ref<engine::ScreenImage>> menutextures;  ///< the images of `menu` and below it
  std::vector<engine::Ref<engine::ScreenImage>> allscreens;  ///< this object's images and those below, sized

  void Start() override;
};
