/*
 * Fills the screen with the start-up picture and moves on to the menu after a delay; a missing
 * picture is logged but does not stop the menu from loading.
 */
#include "game/frontend/adsetup_to_menu.h"

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/scene_manager.h"
#include "game/options/game_options.h"

using namespace engine;

void AdsetupToMenu::Awake() {
  options::ensureLoaded();
  if (!loadingImg) {
    Debug::LogError("AdsetupToMenu: loadingImg is not set");
    return;
  }
  loadingImg->pixelInset =
      Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void AdsetupToMenu::Start() { Invoke("LoadMenu", 3); }

void AdsetupToMenu::LoadMenu() { SceneManager::LoadScene("MenuNew"); }
