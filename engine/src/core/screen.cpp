// The screen size lives in the context: the window (or the headless virtual
// screen) sets it, and the GUI, screen images and cameras read it.

#include "engine/screen.h"

#include "core/context.h"

namespace engine {

int Screen::width() { return context().screenWidth; }
int Screen::height() { return context().screenHeight; }
void Screen::setSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  context().screenWidth = width;
  context().screenHeight = height;
}

}  // namespace engine
