#pragma once
// What the scene manager keeps for a run: the scene list, the loaded scene, the
// load asked for this frame, and the two moments the runtime hears about.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/context.h"
#include "engine/scene_manager.h"

namespace engine {

struct SceneEntry {
  std::string name;
  std::string file;  // relative to assets/scenes/
};

struct SceneState : ModuleState {
  std::vector<SceneEntry> list;
  bool listLoaded = false;
  std::string listError;
  Scene active;
  std::optional<std::string> pendingName;
  std::optional<int> pendingIndex;
  std::function<void(const std::string&)> startHook;  // told before a loaded scene's objects start
  std::function<void()> unloading;                    // the scene's objects are about to be destroyed
};

/// The current context's scene state.
inline SceneState& sceneState() { return context().module<SceneState>(); }

/// Reads the scene list and its layer names once per engine (a fault is kept in listError and logged).
void ensureSceneList(SceneState& s);

/// Loads the scene asked for this frame, if any; the end of the frame calls it.
void finishSceneLoad();

}  // namespace engine
