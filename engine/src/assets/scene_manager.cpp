// The scene list, scene loads at the end of the frame, and Instantiate. The
// scene list also carries the game's layer names: they are read with it, before
// any scene or prefab that names a layer is built.

#include "engine/scene_manager.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "assets/scene_loader.h"
#include "assets/scene_state.h"
#include "core/json_text.h"
#include "core/layer_table.h"
#include "core/text_file.h"
#include "engine/debug.h"
#include "engine/resources.h"

namespace engine {

// Reads the scene list on first need, then turns a name or an index into a built scene that
// replaces the current one. Requests made with LoadScene wait in the shared SceneState until
// finishSceneLoad takes them, while LoadSceneImmediately and LoadSceneFromString swap scenes
// inside the call. Scene loads build their objects first and pass through installScene only on
// success, so a failed build leaves the running scene alone. Instantiate skips the scene state and
// adds one prefab's objects to the world.
void ensureSceneList(SceneState& s) {
  if (s.listLoaded) return;
  // Set before any reading, so a failed read is not retried: later calls return at once with an
  // empty list and the first error still in listError.
  s.listLoaded = true;
  auto path = Resources::assetDir() / "scenes" / "index.json";
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    // Unlike the failures below, a missing list is not logged; the text surfaces when
    // LoadSceneImmediately fails to find a name.
    s.listError = "no scene list " + path.string();
    return;
  }
  Result<std::string> text = readTextFile(path, kMaxSceneBytes);
  nlohmann::json doc;
  JsonTextError bad;
  if (!text) {
    s.listError = text.error();
    Debug::LogError(s.listError);
    return;
  }
  if (!parseJsonText(text.value(), doc, bad)) {
    s.listError = path.string() + bad.where() + ": bad JSON: " + bad.reason;
    Debug::LogError(s.listError);
    return;
  }
  if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
    s.listError = path.string() + ": expected {\"scenes\": [\"Name\", …]}";
    Debug::LogError(s.listError);
    return;
  }
  if (auto it = doc.find("layers"); it != doc.end()) {
    auto table = LayerTable::fromJson(*it, path.string());
    if (!table) {
      s.listError = table.error();
      Debug::LogError(s.listError);
      return;
    }
    layerTable() = std::move(table).value();
  }
  for (auto& e : doc["scenes"]) {
    if (!e.is_string() || !Resources::CheckName(e.get<std::string>()).empty()) {
      s.listError = path.string() + ": every scene entry must be a name (a file name under scenes/)";
      Debug::LogError(s.listError);
      // Drops the entries already accepted, so the list is all or nothing: ["A", 5] leaves it
      // empty, not holding "A".
      s.list.clear();
      return;
    }
    s.list.push_back({e.get<std::string>(), e.get<std::string>() + ".json"});
  }
}

namespace {

// Position in the list, which is also the build index, or -1. With a duplicated name the first
// entry wins: in ["A", "B", "A"], "A" gives 0.
int indexOf(SceneState& s, std::string_view name) {
  ensureSceneList(s);
  for (size_t i = 0; i < s.list.size(); ++i)
    if (s.list[i].name == name) return static_cast<int>(i);
  return -1;
}

Result<std::string> readSceneFile(const SceneEntry& e) {
  auto path = Resources::assetDir() / "scenes" / e.file;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return Error{"cannot read scene file " + path.string()};
  return readTextFile(path, kMaxSceneBytes);
}

// Swaps the current scene for `staged` (already fully built).
void installScene(SceneState& s, const StagedObjects& staged, Scene scene) {
  // Must come before the destruction below, while the old scene's objects still exist for the
  // callback to look at.
  if (s.unloading) s.unloading();
  context().world.destroyAllExceptSurvivors();
  // Set ahead of the start hook and the activation, so code run by either already sees the new
  // scene from GetActiveScene.
  s.active = std::move(scene);
  if (s.startHook) s.startHook(s.active.name);
  context().world.activateBatch(staged.all);
  context().world.broadcastLevelWasLoaded(s.active.buildIndex);
  // What the new scene shares with the last one was found in the cache while it was built; the rest of
  // the last scene's resources go now rather than sit beside the new scene's.
  Resources::UnloadUnusedAssets();
}

Result<void> loadByIndex(SceneState& s, int index) {
  ensureSceneList(s);
  if (index < 0 || index >= static_cast<int>(s.list.size()))
    return Error{"no scene at index " + std::to_string(index)};
  const SceneEntry& e = s.list[static_cast<size_t>(index)];
  auto text = readSceneFile(e);
  if (!text) return Error{text.error()};
  // The old scene is still live here, but its doomed objects must not be linked to, hence the
  // Survivors scope.
  auto staged = buildScene(text.value(), "scenes/" + e.file, OuterScope::Survivors);
  if (!staged) return Error{staged.error()};
  installScene(s, std::move(staged).value(), {e.name, index});
  return {};
}

}  // namespace

void finishSceneLoad() {
  SceneState& s = sceneState();
  if (!s.pendingName && !s.pendingIndex) return;
  int index = s.pendingIndex ? *s.pendingIndex : indexOf(s, *s.pendingName);
  // Kept for the error messages, since the request itself is cleared next.
  std::string asked = s.pendingName ? "\"" + *s.pendingName + "\"" : std::to_string(index);
  // Cleared before loading, so a LoadScene call made by a hook during the load is kept for the
  // next pass, and a failed request is not repeated.
  s.pendingName.reset();
  s.pendingIndex.reset();
  // Catches unknown names and negative indices; an index past the end is refused by loadByIndex.
  if (index < 0) {
    Debug::LogError("LoadScene: no scene " + asked + " in the scene list");
    return;
  }
  if (auto r = loadByIndex(s, index); !r) Debug::LogError("LoadScene " + asked + " failed: " + r.error());
}

// Only records the request. Each overload clears the other's field, so the last call wins:
// LoadScene("A") then LoadScene(2) loads index 2.
void SceneManager::LoadScene(std::string_view name) {
  SceneState& s = sceneState();
  s.pendingIndex.reset();
  s.pendingName = std::string(name);
}

void SceneManager::LoadScene(int index) {
  SceneState& s = sceneState();
  s.pendingName.reset();
  s.pendingIndex = index;
}

Scene SceneManager::GetActiveScene() { return sceneState().active; }

int SceneManager::sceneCountInBuildSettings() {
  SceneState& s = sceneState();
  ensureSceneList(s);
  return static_cast<int>(s.list.size());
}

Scene SceneManager::GetSceneByBuildIndex(int index) {
  SceneState& s = sceneState();
  ensureSceneList(s);
  if (index < 0 || index >= static_cast<int>(s.list.size())) return {};
  return {s.list[static_cast<size_t>(index)].name, index};
}

Scene SceneManager::GetSceneByName(std::string_view name) {
  SceneState& s = sceneState();
  int i = indexOf(s, name);
  return i < 0 ? Scene{} : Scene{std::string(name), i};
}

// There is no partial progress: 1 means the name is listed, -1 that it is not. The scene file
// itself is not checked.
float SceneManager::GetStreamProgressForLevel(std::string_view name) {
  return indexOf(sceneState(), name) >= 0 ? 1.0f : -1.0f;
}

Result<void> SceneManager::LoadSceneImmediately(std::string_view name) {
  SceneState& s = sceneState();
  int index = indexOf(s, name);
  if (index < 0) {
    // A list that failed to load is the likelier cause of the miss, so its error is reported
    // first.
    if (!s.listError.empty()) return Error{s.listError};
    return Error{"no scene \"" + std::string(name) + "\" in the scene list"};
  }
  return loadByIndex(s, index);
}

Result<void> SceneManager::LoadSceneFromString(std::string_view json, std::string_view origin) {
  SceneState& s = sceneState();
  auto staged = buildScene(json, std::string(origin), OuterScope::Survivors);
  if (!staged) return Error{staged.error()};
  std::string name(origin);
  // The origin doubles as the scene's name; if it is not in the list, the scene is installed with
  // build index -1.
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
  // Placed before activation, so hooks that run on activation find the root at its requested
  // position, not the prefab's own.
  root->transform()->setPositionAndRotation(position, rotation);
  context().world.activateBatch(staged->all);
  return root;
}

// Keeps the placement stored in the prefab; as above, a failed build is logged and gives null.
GameObject* Instantiate(std::string_view prefabName) {
  auto staged = buildPrefab(prefabName, OuterScope::LiveScene);
  if (!staged) {
    Debug::LogError("Instantiate: " + staged.error());
    return nullptr;
  }
  context().world.activateBatch(staged->all);
  return staged->roots.front();
}

}  // namespace engine
