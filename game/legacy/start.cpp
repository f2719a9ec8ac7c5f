/*
 * Keys polled in Update and a button drawn in OnGUI lead to the same scene; confirm wins over back
 * when both come in one frame.
 */
#include "game/legacy/start.h"

#include "engine/application.h"
#include "engine/scene_manager.h"
#include "game/state/screen_keys.h"

using namespace engine;

void start::Update() {
  if (screenKeys::confirm())
    SceneManager::LoadScene("LEVELS");
  else if (screenKeys::back())
    SceneManager::LoadScene("Menu");
}

void start::OnGUI() {
  const int w = Screen::width(), h = Screen::height();
  // Integer division drops fractions: a 1366 pixel width gives x 341 and width 170.
  const Rect box{static_cast<float>(w / 4), static_cast<float>(h / 4), static_cast<float>(w / 8),
                 static_cast<float>(h / 8)};
  if (GUI::Button(box, "START", style)) SceneManager::LoadScene("LEVELS");
}
