#pragma once
// The loading scene: a full-screen picture while the scene named in
// Loading::levelName becomes available, then that scene.

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/screen_image.h"

/// What every Loading shares across scene loads; a run starts it afresh.
struct LoadingShared {
  std::string levelName = "";
};

class Loading : public engine::Behaviour {
 public:
  /// The scene to load next; written by whoever loads "LoadingScene".
  static inline LoadingShared shared;
  static inline std::string& levelName = shared.levelName;
  engine::Ref<engine::ScreenImage> loadTexture;  ///< the image "Loading", found at start

  void Start() override;
  void Update() override;
};

namespace frontend {
/// The ScreenImage of the active object `objectName`, or null with one error line naming `who`.
engine::ScreenImage* imageOf(std::string_view objectName, std::string_view who);
}  // namespace frontend
