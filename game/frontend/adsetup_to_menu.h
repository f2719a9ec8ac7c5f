#pragma once
// The start-up scene: a full-screen picture, then the menu 3 s after start
// (the ads facade may load it sooner).

#include "engine/component.h"
#include "engine/object.h"
#include "engine/screen_image.h"

class AdsetupToMenu : public engine::Behaviour {
 public:
  engine::Ref<engine::ScreenImage> loadingImg;  ///< the start-up picture

  /// Loads the scene "MenuNew".
  void LoadMenu();

  void Awake() override;
  void Start() override;
};
