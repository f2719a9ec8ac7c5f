#include "game/ride/forpause.h"

#include "engine/game_object.h"

using namespace engine;

namespace {
// The images of `root` and of the objects below it.
std::vector<Ref<ScreenImage>> imagesUnder(GameObject* root) {
  std::vector<Ref<ScreenImage>> out;
  if (!root) return out;
  for (ScreenImage* img : root->GetComponentsInChildren<ScreenImage>()) out.emplace_back(img);
  return out;
}
}  // namespace

void forpause::Start() {
  menutextures = imagesUnder(menu.get());
  allscreens = imagesUnder(gameObject());
  for (auto& img : allscreens)
    if (img) fitToScreen(*img, *this, "forpause");
}
