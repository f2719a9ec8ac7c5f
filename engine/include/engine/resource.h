#pragma once
// The kinds of resource a component field can hold: plain data the object model
// knows by type, filled by the asset loader and read by the renderer and mixer.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Which kind of resource a name refers to.
enum class ResourceKind { Texture, AudioClip, Font, Prefab };

/// Base of loaded resources.
class Resource {
 public:
  virtual ~Resource() = default;
  std::string name;                       ///< resource name as given to Load
  std::filesystem::path path;             ///< file it came from (empty for made ones)
  virtual ResourceKind kind() const = 0;  ///< which kind this is
};

/// A picture. Pixels stay on the CPU until a renderer uploads them; a picture read from a file then lets
/// them go (the renderer reads the file again if it needs them), one made in code keeps them.
class Texture : public Resource {
 public:
  int width = 0;              ///< pixels
  int height = 0;             ///< pixels
  std::vector<uint8_t> rgba;  ///< width × height × 4 bytes, top row first (empty headless, and once a file
                              ///< picture is uploaded)
  uint32_t backendId = 0;     ///< renderer's texture object (0 = not uploaded)
  uint32_t version = 0;       ///< bumped when the pixels change, so a renderer re-uploads
  ResourceKind kind() const override { return ResourceKind::Texture; }
};

/// A sound (WAV or OGG file).
class AudioClip : public Resource {
 public:
  float length = 0;         ///< seconds
  void* backend = nullptr;  ///< the audio backend's decoded chunk (null headless)
  ResourceKind kind() const override { return ResourceKind::AudioClip; }
};

/// A TrueType font.
class Font : public Resource {
 public:
  ResourceKind kind() const override { return ResourceKind::Font; }
};

/// An object tree in a prefab file (assets/prefabs/NAME.json), created with Instantiate.
class Prefab : public Resource {
 public:
  ResourceKind kind() const override { return ResourceKind::Prefab; }
};

}  // namespace engine
