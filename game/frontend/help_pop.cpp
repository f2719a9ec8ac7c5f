/*
 * Places the close image from screen fractions: at 850 by 700 the inset is about {-100, -280, 850,
 * 1000}.
 */
#include "game/frontend/help_pop.h"

#include "engine/application.h"
#include "game/frontend/loading.h"

using namespace engine;

void helpPop::Start() {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  helpClose = frontend::imageOf("helpClose", "helpPop");
  if (helpClose) helpClose->pixelInset = Rect{w / -8.5f, h / -2.5f, w, h / 0.7f};
}
