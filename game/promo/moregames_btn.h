#pragma once
// A tappable more-games object that only logs the tap.

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/screen_image.h"
#include "engine/screen_text.h"

class moregamesBtn : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> count;          ///< badge object (not read)
  engine::Ref<engine::ScreenText> countext;       ///< badge text (not read)
  engine::Ref<engine::ScreenImage> notification;  ///< badge picture (not read)

  void OnMouseDown() override;
};
