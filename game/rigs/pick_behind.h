#pragma once
// Keeps a picking collider (a child of the camera) right behind a screen picture,
// at any screen size: the ray-picking rigs then meet the collider wherever a
// finger lands on the picture, and nowhere else.

#include "engine/component.h"
#include "engine/object.h"
#include "engine/screen_image.h"

class pickBehind : public engine::Behaviour {
 public:
  engine::Ref<engine::ScreenImage> picture;  ///< the picture to stand behind
  float depth = 1;                           ///< distance in front of the camera (m)

  void Start() override;
  void LateUpdate() override;

 private:
  void place();
};
