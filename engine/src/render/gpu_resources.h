#pragma once
// What the renderer keeps on the GPU across frames: the primitives' vertex arrays (rounded ones at each
// coarser detail too) and those of meshes made in code (uploaded when first drawn, dropped once no
// renderer holds them), the pictures uploaded for textures and font atlases, and two textures of its own.
// Pictures are uploaded when first drawn and dropped once their Texture is gone; the winding GL treats as
// front is tracked so a mirrored mesh costs a state change only when it differs from the last.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "render/font_atlas.h"
#include "render/primitives.h"

namespace engine {

class Texture;
struct Mesh;

/// A 2D texture of w × h pixels in `format` (GL_RGBA or GL_RED, 8 bits a channel), linear or nearest, with
/// mip levels halved on the CPU (RGBA) or by the driver.
uint32_t makeTexture(int w, int h, unsigned format, const void* pixels, bool smooth, bool mipmaps);

/// One mesh's vertex array on the GPU.
struct GpuMesh {
  uint32_t vao = 0, vbo = 0, ibo = 0;
  int indexCount = 0;            ///< triangles × 3
  Vector3 boundsMin, boundsMax;  ///< local (m)
};

/// The six primitives (indexed by PrimitiveMesh), then the rounded ones (sphere, cylinder, capsule) at each
/// coarser detail, then the meshes made in code.
class PrimitiveMeshes {
 public:
  static constexpr int kPrimitiveCount = 6, kRoundedCount = 3;
  static constexpr int kCount = kPrimitiveCount + kRoundedCount * (kPrimitiveDetailCount - 1);

  PrimitiveMeshes() = default;
  PrimitiveMeshes(const PrimitiveMeshes&) = delete;
  PrimitiveMeshes& operator=(const PrimitiveMeshes&) = delete;
  ~PrimitiveMeshes();

  /// Uploads every primitive at every detail.
  void init();
  /// Mesh `i` (a primitive, one of detailMesh's coarser cuts, or a mesh made in code).
  const GpuMesh& operator[](int i) const {
    return i < kCount ? meshes_[static_cast<size_t>(i)] : custom_[static_cast<size_t>(i - kCount)].gpu;
  }
  /// The index (kCount or above) of a mesh made in code, uploaded on first use; −1 for an empty or bad
  /// one (reported once).
  int custom(const std::shared_ptr<const Mesh>& mesh);
  /// Deletes the vertex arrays of meshes made in code that no one holds any more.
  void sweep();
  /// True for a mesh made in code: its texture coordinates run past 0–1 and the picture repeats.
  static bool isCustom(int mesh) { return mesh >= kCount; }
  /// The mesh to draw for primitive `mesh` whose largest radius covers `radiusPixels` pixels (or texels).
  static int detailMesh(int mesh, float radiusPixels);
  /// Box, plane, quad: one normal per face.
  static bool isFlatFaced(int mesh);

 private:
  struct Custom {
    std::weak_ptr<const Mesh> owner;
    const Mesh* key = nullptr;
    GpuMesh gpu;
    bool bad = false;
  };
  std::array<GpuMesh, kCount> meshes_;
  std::vector<Custom> custom_;                     // slot i is mesh kCount + i; a freed slot has no key
  std::unordered_map<const Mesh*, int> customAt_;  // key → slot
};

/// Pictures and font atlases uploaded as textures, and the fonts' atlases themselves.
class TextureCache {
 public:
  TextureCache() = default;
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  /// Makes the 1 × 1 white texture and the particles' soft dot.
  void init();
  /// The texture of `tex`, uploaded (decoded first, if headless loading kept only its size) when new or
  /// changed since; 0: nothing to draw with.
  uint32_t textureFor(const std::shared_ptr<Texture>& tex);
  /// The texture of a font atlas, uploaded on first use.
  uint32_t atlasTexture(FontAtlas& atlas);
  /// Deletes the textures of pictures no longer held by anyone.
  void sweep();
  /// The atlas for `file` (empty: the default font) at `pixelSize` pixels, or nullptr.
  FontAtlas* font(const std::filesystem::path& file, int pixelSize) { return fonts_.get(file, pixelSize); }

  uint32_t white() const { return white_; }           ///< 1 × 1 opaque white
  uint32_t repeatSampler() const { return repeat_; }  ///< linear, mip-mapped, wrapping both ways
  uint32_t particleDot() const { return dot_; }       ///< a soft round dot, 32 × 32

 private:
  struct Uploaded {
    std::weak_ptr<Texture> owner;
    uint32_t version = 0;
  };
  std::unordered_map<uint32_t, Uploaded> textures_;
  FontCache fonts_;
  uint32_t white_ = 0, dot_ = 0, repeat_ = 0;
};

/// The winding GL treats as front, changed only when a draw needs the other.
class FrontFace {
 public:
  /// Counter-clockwise front faces, or clockwise for a mirrored (negatively scaled) mesh.
  void set(bool mirrored);

 private:
  bool mirrored_ = false;
};

}  // namespace engine
