/*
 * Collects images once, at start, leaving out each root's own image; a null `menu` gives an empty
 * list, and the images collected from it are not resized here.
 */
#include "game/ride/forpause.h"

#include "engine/game_object.h"

using namespace engine;

namespace {
// The images of the objects below `root`, not its own.
std::vector<Ref<ScreenImage>> imagesBelow(GameObject* root) {
  std::vector<Ref<ScreenImage>> out;
  if (!root) return out;
  for (ScreenImage* img : root->GetComponentsInChildren<ScreenImage>())
    if (img->gameObject() != root) out.emplace_back(img);
  return out;
}
}  // namespace

void forpause::Start() {
  menutextures = imagesBelow(menu.get());
  allscreens = imagesBelow(gameObject());
  for (auto& img : allscreens)
    if (img) fitToScreen(*img, *this, "forpause");
}
