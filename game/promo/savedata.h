#pragma once
// Reads the game's text resource "myxml" (assets/text/myxml.xml) as XML at start,
// blanks the text of the root's text-holding children, and keeps nothing.

#include "engine/component.h"

class savedata : public engine::Behaviour {
 public:
  void Start() override;
};
