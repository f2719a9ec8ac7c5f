// The scene list, scene loads at the end of the frame, and Instantiate.

#include "engine/scene_manager.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "assets/scene_loader.h"
#include "runtime/engine_state.h"
#include "core/json_text.h"
#include "core/text_file.h"
#include "engine/debug.h"
#include "engine/resources.h"

namespace engine {
namespace {

void ensureSceneList(Engine::State& s) {
  if (s.scenes.listLoaded) return;
  s.scenes.listLoaded = true;
  auto path = Resources::assetDir() / "scenes" / "index.json";
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    s.scenes.listError = "no scene list " + path.string();
    return;
  }
  Result<std::string> text = readTextFile(path, kMaxSceneBytes);
  nlohmann::json doc;
  JsonTextError bad;
  if (!text) {
    s.scenes.listError = text.error();
    Debug::LogError(s.scenes.listError);
    return;
  }
  if (!parseJsonText(text.value(), doc, bad)) {
    s.scenes.listError = path.string() + bad.where() + ": bad JSON: " + bad.reason;
    Debug::LogError(s.scenes.listError);
    return;
  }
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    s.scenes.listError = path.string() + ": expected {\"scenes\": [\"Name\", …]}";
    Debug::LogError(s.scenes.listError);
    return;
  }
  for (auto& e : doc["scenes"]) {
    if (!e.is_string() || !Resources::CheckName(e.get<std::string>()).empty()) {
      s.scenes.listError = path.string() + ": every scene entry must be a name (a file name under scenes/)";
      Debug::LogError(s.scenes.listError);
      s.scenes.list.clear();
      return;
    }
    s.scenes.list.push_back({e.get<std::string>(), e.get<std::string>() + ".json"});
  }
}

int indexOf(Engine::State& s, std::string_view name) {
  ensureSceneList(s);
  for (size_t i = 0; i < s.scenes.list.size(); ++i)
    if (s.scenes.list[i].name == name) return static_cast<int>(i);
  return -1;
}

Result<std::string> readSceneFile(const SceneEntry& e) {
  auto path = Resources::assetDir() / "scenes" / e.file;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return Error{"cannot read scene file " + path.string()};
  return readTextFile(path, kMaxSceneBytes);
}

// Swaps the current scene for `staged` (already fully built).
void installScene(Engine::State& s, StagedObjects staged, Scene scene) {
  for (auto& sys : Engine::current().systems()) sys->sceneUnloading();
  s.world.destroyAllExceptSurvivors();
  s.scenes.active = std::move(scene);
  if (s.sceneStartHook) s.sceneStartHook(s.scenes.active.name);
  s.world.activateBatch(staged.all);
  s.world.broadcastLevelWasLoaded(s.scenes.active.buildIndex);
}

Result<void> loadByIndex(Engine::State& s, int index) {
  ensureSceneList(s);
  if (index < 0 || index >= static_cast<int>(s.scenes.list.size()))
    return Error{"no scene at index " + std::to_string(index)};
  const SceneEntry& e = s.scenes.list[static_cast<size_t>(index)];
  auto text = readSceneFile(e);
  if (!text) return Error{text.error()};
  auto staged = buildScene(text.value(), "scenes/" + e.file, OuterScope::Survivors);
  if (!staged) return Error{staged.error()};
  installScene(s, std::move(staged).value(), {e.name, index});
  return {};
}

}  // namespace

void finishSceneLoad(Engine::State& s) {
  if (!s.scenes.pendingName && !s.scenes.pendingIndex) return;
  int index = s.scenes.pendingIndex ? *s.scenes.pendingIndex : indexOf(s, *s.scenes.pendingName);
  std::string asked = s.scenes.pendingName ? "\"" + *s.scenes.pendingName + "\"" : std::to_string(index);
  s.scenes.pendingName.reset();
  s.scenes.pendingIndex.reset();
  if (index < 0) {
    Debug::LogError("LoadScene: no scene " + asked + " in the scene list");
    return;
  }
  if (auto r = loadByIndex(s, index); !r) Debug::LogError("LoadScene " + asked + " failed: " + r.error());
}

void SceneManager::LoadScene(std::string_view name) {
  auto& s = engineState();
  s.scenes.pendingIndex.reset();
  s.scenes.pendingName = std::string(name);
}

void SceneManager::LoadScene(int index) {
  auto& s = engineState();
  s.scenes.pendingName.reset();
  s.scenes.pendingIndex = index;
}

Scene SceneManager::GetActiveScene() { return engineState().scenes.active; }

int SceneManager::sceneCountInBuildSettings() {
  auto& s = engineState();
  ensureSceneList(s);
  return static_cast<int>(s.scenes.list.size());
}

Scene SceneManager::GetSceneByBuildIndex(int index) {
  auto& s = engineState();
  ensureSceneList(s);
  if (index < 0 || index >= static_cast<int>(s.scenes.list.size())) return {};
  return {s.scenes.list[static_cast<size_t>(index)].name, index};
}

Scene SceneManager::GetSceneByName(std::string_view name) {
  auto& s = engineState();
  int i = indexOf(s, name);
  return i < 0 ? Scene{} : Scene{std::string(name), i};
}

float SceneManager::GetStreamProgressForLevel(std::string_view name) {
  return indexOf(engineState(), name) >= 0 ? 1.0f : -1.0f;
}

Result<void> SceneManager::LoadSceneImmediately(std::string_view name) {
  auto& s = engineState();
  int index = indexOf(s, name);
  if (index < 0) {
    if (!s.scenes.listError.empty()) return Error{s.scenes.listError};
    return Error{"no scene \"" + std::string(name) + "\" in the scene list"};
  }
  return loadByIndex(s, index);
}

Result<void> SceneManager::LoadSceneFromString(std::string_view json, std::string_view origin) {
  auto& s = engineState();
  auto staged = buildScene(json, std::string(origin), OuterScope::Survivors);
  if (!staged) return Error{staged.error()};
  std::string name(origin);
  int index = indexOf(s, name);
  installScene(s, std::move(staged).value(), {name, index});
  return {};
}

GameObject* Instantiate(std::string_view prefabName, Vector3 position, Quaternion rotation) {
  auto staged = buildPrefab(prefabName, OuterScope::LiveScene);
  if (!staged) {
    Debug::LogError("Instantiate: " + staged.error());
    return nullptr;
  }
  GameObject* root = staged->roots.front();
  root->transform()->setPositionAndRotation(position, rotation);
  engineState().world.activateBatch(staged->all);
  return root;
}

GameObject* Instantiate(std::string_view prefabName) {
  auto staged = buildPrefab(prefabName, OuterScope::LiveScene);
  if (!staged) {
    Debug::LogError("Instantiate: " + staged.error());
    return nullptr;
  }
  engineState().world.activateBatch(staged->all);
  return staged->roots.front();
}

}  // namespace engine
