#pragma once
// MeshRenderer: draws a primitive mesh with a material at its object's transform.
// A mesh made in code (`sharedMesh`, terrain) is drawn instead when set.
// Primitives (unit sizes, centred on the object): "box" 1 m cube, "sphere" 1 m
// across, "cylinder" 1 m across and 2 m tall, "capsule" likewise, "plane" 10 × 10 m
// facing up, "quad" 1 × 1 m facing the viewer (−z).

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/mesh.h"
#include "engine/resources.h"

namespace engine {

/// How a surface looks: a colour (alpha below 1 blends) and an optional main texture.
struct Material {
  Color color = Color::white();          ///< tint and opacity; fades change its alpha
  std::shared_ptr<Texture> mainTexture;  ///< null: the colour alone
  /// The part of the texture the mesh's texture coordinates (0–1, v up) reach: uv × scale + offset, in
  /// texture widths. Lets one surface be drawn as several pieces with the texture lying as on the whole.
  Vector2 mainTextureScale{1, 1};
  Vector2 mainTextureOffset{0, 0};  ///< added after the scale (texture widths)
};

/// The primitive shapes a MeshRenderer can draw.
enum class PrimitiveMesh { Box, Sphere, Cylinder, Capsule, Plane, Quad };

/// Draws one primitive mesh, or a mesh made in code, with a material.
class MeshRenderer : public Component {
 public:
  std::string mesh = "box";  ///< primitive name: box, sphere, cylinder, capsule, plane, quad
  /// Triangles made in code, drawn instead of the primitive when set (local space, m; not a scene field).
  std::shared_ptr<const Mesh> sharedMesh;
  Material material;        ///< scene fields "color", "mainTexture", "mainTextureScale", "…Offset" set it
  bool castShadows = true;  ///< darkens what lies below it in the light
  bool receiveShadows = true;  ///< shows shadows cast onto it
  bool unlit = false;  ///< shows its colour and picture as they are, lit by nothing (skies, lamp heads)

  /// The parsed primitive (an unknown name reads as Box, with one warning per renderer).
  PrimitiveMesh primitive() const;

  /// Every enabled renderer on an active object (unordered).
  static const std::vector<MeshRenderer*>& all();

  void OnEnable() override;   ///< joins the renderer list
  void OnDisable() override;  ///< leaves it
  ~MeshRenderer() override;

 private:
  mutable bool warned_ = false;
};

/// Parses a primitive name ("box", "sphere", …, any case); false for an unknown one.
bool parsePrimitiveMesh(std::string_view name, PrimitiveMesh* out);

}  // namespace engine
