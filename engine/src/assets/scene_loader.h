#pragma once
// Builds objects from scene and prefab JSON. Objects are built staged (no hook
// runs), references resolved, and only then handed to the world — so a file
// with any error loads nothing. Every bound on a file (size, nesting, names)
// is listed in docs/limits.md.

#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/result.h"

namespace engine {

/// Largest scene or prefab file (bytes); the shipped ones are under 100 KiB.
inline constexpr size_t kMaxSceneBytes = 16u << 20;
/// Deepest chain of `children` (levels), prefab contents counted where they are placed.
inline constexpr int kMaxObjectDepth = 32;
/// Deepest chain of prefabs inside prefabs (levels).
inline constexpr int kMaxPrefabDepth = 8;

/// Where references that are not found among the file's own objects are looked up.
enum class OuterScope {
  None,       ///< only the file's own objects
  Survivors,  ///< live objects that survive the load in progress
  LiveScene,  ///< every live object (Instantiate at run time)
};

/// Objects built from one file, staged: not yet in the world.
struct StagedObjects {
  std::vector<GameObject*> all;    ///< every object, parents before children
  std::vector<GameObject*> roots;  ///< the file's top-level objects
};

/// Builds the objects of a scene file's text. Errors name `origin`, the object path and the field.
Result<StagedObjects> buildScene(std::string_view json, const std::string& origin, OuterScope scope);
/// Builds one instance of the prefab `name` (assets/prefabs/NAME.json).
Result<StagedObjects> buildPrefab(std::string_view name, OuterScope scope);
/// Forgets every parsed prefab file, so the next use reads it again (tools that rewrite prefabs).
void forgetPrefabs();

}  // namespace engine
