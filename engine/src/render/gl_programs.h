#pragma once
// The renderer's GLSL programs: the lit mesh shader in variants by the features a draw uses, the depth-only
// programs of the pre-pass and the shadow map, and the sprite shader. Variants other than the plain one are
// compiled when a draw first needs one: a scene uses a few, and each costs start-up time and driver memory.

#include <cstdint>
#include <string>

namespace engine {

/// Mesh shader variants, by the features a draw uses (bits; or-ed together).
inline constexpr int kVariantTexture = 1, kVariantShadow = 2, kVariantPoints = 4, kVariantFlat = 8,
                     kMeshVariants = 16;

/// Two clip planes (world; dot(plane, p) ≥ 0) that keep every point: what a draw not cut in parts sets, as
/// a driver clips against zero planes even with clipping off.
inline constexpr float kKeepAllPlanes[8] = {0, 0, 0, 1, 0, 0, 0, 1};

/// Uniform locations of one mesh shader variant.
struct MeshUniforms {
  int model, normal, viewProj, lightViewProj, color, tex, lightDir, lightColor, ambient, shadowMap,
      pointCount, pointPos, pointColor, clip, texST, shadowDepth;
};

/// One compiled mesh shader variant (id 0: not compiled, or failed).
struct MeshProgram {
  uint32_t id = 0;
  bool tried = false;  ///< a failed compile is not retried every draw
  MeshUniforms u{};
};

/// The depth pre-pass: the mesh shader's own positions, nothing shaded.
struct DepthProgram {
  uint32_t id = 0;
  int model = -1, viewProj = -1, clip = -1;
};

/// Casters into the shadow map: positions only.
struct ShadowProgram {
  uint32_t id = 0;
  int mvp = -1, model = -1, clip = -1;
};

/// Coloured, textured quads: pictures, glyphs (the atlas's red channel as coverage) and plain colour.
struct SpriteProgram {
  uint32_t id = 0;
  int matrix = -1, mode = -1, tex = -1;
};

class GlPrograms {
 public:
  GlPrograms() = default;
  GlPrograms(const GlPrograms&) = delete;
  GlPrograms& operator=(const GlPrograms&) = delete;
  ~GlPrograms();

  /// Compiles the plain mesh variant and the depth, shadow and sprite programs; false and *error if one
  /// fails.
  bool init(std::string* error);
  /// The variant `v`, compiled on first use; 0 (the plain one) if it does not compile (one warning).
  int meshVariant(int v);
  /// Variant `v` as compiled (meshVariant first).
  const MeshProgram& mesh(int v) const { return mesh_[v]; }

  DepthProgram depth;
  ShadowProgram shadow;
  SpriteProgram sprite;

 private:
  bool compileMesh(int v, std::string* error);
  MeshProgram mesh_[kMeshVariants];
};

}  // namespace engine
