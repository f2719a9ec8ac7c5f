#pragma once
// Scenes by name or index from the ordered scene list (assets/scenes/index.json).

#include <functional>
#include <string>
#include <string_view>

#include "engine/result.h"

namespace engine {

/// A scene of the scene list.
struct Scene {
  std::string name;     ///< scene name ("TraxLevel-1")
  int buildIndex = -1;  ///< position in the scene list; −1 when not loaded / unknown
  /// True for a scene of the list.
  bool isValid() const { return buildIndex >= 0; }
};

/// Scene loading. A load requested during a frame happens at the end of that frame.
namespace SceneManager {
/// Calls `hook` with a loaded scene's name after the old scene is gone and before any object of the new
/// one wakes (replays save and restore what a scene's start depends on there). One hook; empty removes it.
void SetSceneStartHook(std::function<void(const std::string&)> hook);
/// Asks for the scene `name` to replace the current one at the end of this frame.
void LoadScene(std::string_view name);
/// Asks for the scene at `index` of the list.
void LoadScene(int index);
/// The loaded scene (name and index).
Scene GetActiveScene();
/// Number of scenes in the scene list.
int sceneCountInBuildSettings();
/// The scene at `index` of the list (invalid if out of range).
Scene GetSceneByBuildIndex(int index);
/// The scene named `name` in the list (invalid if none).
Scene GetSceneByName(std::string_view name);
/// How much of scene `name` is available: 1 for an installed scene, −1 for an unknown one.
float GetStreamProgressForLevel(std::string_view name);
/// Loads `name` right now (the runner's first scene, tests); an error names the file, object and field.
Result<void> LoadSceneImmediately(std::string_view name);
/// Loads a scene from JSON text right now (tests); `origin` names it in errors.
Result<void> LoadSceneFromString(std::string_view json, std::string_view origin);
}  // namespace SceneManager

}  // namespace engine
