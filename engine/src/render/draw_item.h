#pragma once
// One mesh renderer's pose for this frame, worked out once and shared by the shadow pass and every camera's
// mesh passes; the fields marked "per pass" are rewritten by each pass that draws it.

#include <cstdint>
#include <vector>

#include "render/frustum.h"
#include "render/mat4.h"

namespace engine {

class MeshRenderer;
class Camera;
class PrimitiveMeshes;
class TextureCache;

struct DrawItem {
  MeshRenderer* renderer;
  Mat4 model, normal;  ///< local → world, and its normal matrix
  Bounds bounds;       ///< world (m)
  int mesh;            ///< the primitive (a PrimitiveMesh), or a mesh made in code (PrimitiveMeshes::custom)
  int drawMesh;  ///< per pass: the mesh drawn for it, the primitive at the detail its size on screen needs
  float radius;  ///< half its largest scale (m): a rounded primitive's largest radius
  uint32_t texture;   ///< 0: none
  bool mirrored;      ///< negative scale flips the winding
  float sortKey;      ///< per pass: squared distance to the eye (m²)
  bool occluder;      ///< per pass: lays its depth in the pre-pass (large on screen, may hide one before it)
  bool shadowed;      ///< receives shadows and a caster of this frame's map may reach it
  bool banded;        ///< shadowed, and shadowBand bounds where: a box standing square, lit on some faces
  Bounds shadowBand;  ///< the parts of its lit faces the shadows of this frame's casters may reach (world, m)
};

/// This frame's enabled mesh renderers, posed, each mesh made in code and each texture uploaded if it
/// needs to be.
void collectDrawItems(PrimitiveMeshes& meshes, TextureCache& textures, std::vector<DrawItem>& out);

/// The camera's view and projection for an aspect (width / height), its far plane no farther than
/// `farthest` (m).
Mat4 cameraMatrix(const Camera& cam, float aspect, float farthest);

}  // namespace engine
