#include "game/frontend/loading.h"

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"

using namespace engine;

namespace frontend {
ScreenImage* imageOf(std::string_view objectName, std::string_view who) {
  GameObject* go = GameObject::Find(objectName);
  ScreenImage* img = go ? go->GetComponent<ScreenImage>() : nullptr;
  if (!img)
    Debug::LogError(std::string(who) + ": the scene has no screen image \"" + std::string(objectName) + "\"");
  return img;
}
}  // namespace frontend

void Loading::Start() {
  loadTexture = frontend::imageOf("Loading", "Loading");
  if (loadTexture)
    loadTexture->pixelInset =
        Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void Loading::Update() {
  // An unknown name never reads 1: the picture stays and the question is asked again next frame.
  if (SceneManager::GetStreamProgressForLevel(levelName) == 1.0f) SceneManager::LoadScene(levelName);
}
