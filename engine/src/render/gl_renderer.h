#pragma once
// The OpenGL 3.3 renderer: cameras in depth order (meshes with a directional
// light, shadow map and point lights; particles; 3D text), then the screen
// images and screen texts, then the GUI draw list. Needs a current GL context.

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/result.h"
#include "render/depth_order.h"
#include "render/font_atlas.h"
#include "render/frustum.h"
#include "render/mat4.h"
#include "render/primitives.h"
#include "render/shadow_plan.h"

namespace engine {

class Texture;
class Camera;
class MeshRenderer;
struct GuiDrawCommand;

/// Per-frame counts, for benchmarks and tests.
struct RenderStats {
  int drawCalls = 0;      ///< GL draw calls issued
  int meshes = 0;         ///< mesh renderers drawn (all cameras)
  int culledMeshes = 0;   ///< mesh renderers skipped as outside a camera's view (all cameras)
  int shadowCasters = 0;  ///< mesh renderers drawn into the shadow map
  int cutCasters = 0;     ///< of those, drawn only in the part whose shadow may fall on something seen
  int culledCasters = 0;  ///< casters skipped as outside the shadow map's volume
  int idleCasters = 0;    ///< casters in the map's volume whose shadow falls on nothing seen: not drawn
  int shadowLookups = 0;  ///< mesh draws that read the shadow map (receivers some caster's shadow may reach)
  int shadowBands = 0;    ///< of those, draws that read it only in the part a shadow may fall on
  int coarseMeshes = 0;   ///< rounded mesh renderers drawn coarser, as small on screen (all cameras)
  int occluders = 0;      ///< opaque mesh renderers laid in the depth pre-pass; the rest write depth as they shade
  int quads = 0;          ///< 2D and billboard quads
};

class GlRenderer {
 public:
  /// Compiles shaders and builds meshes; an error when the context lacks something.
  static Result<std::unique_ptr<GlRenderer>> create();
  ~GlRenderer();

  /// Draws every camera's view and then the screen images and texts into a w × h framebuffer.
  void renderScene(int width, int height);
  /// Draws the GUI draw list (origin top left) over everything.
  void renderGui(int width, int height, const std::vector<GuiDrawCommand>& list);
  /// Reads the framebuffer as RGBA, top row first.
  std::vector<uint8_t> readPixels(int width, int height);
  /// Counts of the last frame.
  const RenderStats& stats() const { return stats_; }
  /// Turns the directional light's shadow map on or off (default on).
  void setShadows(bool on) { shadowsOn_ = on; }
  /// Turns on or off planning the shadow map (default on): on, only what may shade something seen is drawn
  /// into it and only where a shadow may fall is it read; off, every caster in its volume is drawn whole and
  /// every receiver in it reads it wherever it is lit (the reference picture).
  void setShadowPlan(bool on) { shadowPlanOn_ = on; }
  /// Turns on or off drawing rounded primitives from fewer triangles where they are small on screen or in
  /// the shadow map (default on; within half a pixel of the full outline); off, all at full detail.
  void setPrimitiveDetail(bool on) { detailOn_ = on; }

 private:
  GlRenderer() = default;
  struct GpuMesh {
    uint32_t vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    Vector3 boundsMin, boundsMax;  // local (m)
  };
  // One mesh renderer's pose for this frame, shared by the shadow pass and every camera.
  struct DrawItem {
    MeshRenderer* renderer;
    Mat4 model, normal;
    Bounds bounds;
    int mesh;      // the primitive (a PrimitiveMesh)
    int drawMesh;  // per pass: the mesh drawn for it, the primitive at the detail its size on screen needs
    float radius;  // half its largest scale (m): a rounded primitive's largest radius
    uint32_t texture;   // 0: none
    bool mirrored;      // negative scale flips the winding
    float sortKey;      // per pass: distance to the eye
    bool occluder;      // per pass: lays its depth in the pre-pass (large on screen, may hide one before it)
    bool shadowed;      // receives shadows and a caster of this frame's map may reach it
    bool banded;        // shadowed, and shadowBand bounds where: a box standing square, lit on some faces
    Bounds shadowBand;  // the parts of its lit faces the shadows of this frame's casters may reach
  };
  struct SpriteVertex {
    float x, y, z, u, v, r, g, b, a;
  };
  enum class SpriteMode { Solid = 0, Picture = 1, Glyphs = 2 };

  bool init(std::string* error);
  bool compileMeshProgram(int variant, std::string* error);
  int meshVariant(int variant);  // the variant, compiled on first use; 0 if it does not compile
  uint32_t textureFor(const std::shared_ptr<Texture>& tex);  // 0: nothing to draw with
  uint32_t atlasTexture(FontAtlas& atlas);
  void collectDrawItems();
  void drawCamera(Camera& cam, int width, int height);
  void renderShadowMap(const Camera& cam);
  static bool isFlatFaced(int mesh);  // box, plane, quad: one normal per face
  // The camera's view and projection, its far plane no farther than `farthest` (m).
  static Mat4 cameraMatrix(const Camera& cam, float aspect, float farthest);
  // pixelsPerMetre: how many pixels a metre covers, at 1 m from a perspective viewer's eye, else anywhere.
  void drawMeshes(const Mat4& viewProj, const Viewer& viewer, bool transparentPass, float pixelsPerMetre);
  void dropShadowFence();
  void startAfterShadowMap(bool last);  // before each depth-pass draw while the map's fence is open
  // Decides this frame's casters, the part of each drawn, and the receivers' shadowed flags and bands.
  void planShadows(const Frustum& volume, Vector3 lightDir, float margin);
  // A draw of part of a mesh: the two planes it keeps to (world; dot(plane, p) ≥ 0) and whether it looks up
  // the shadow map.
  struct Part {
    float planes[8];
    bool shadow;
  };
  // A mesh drawn in parts (count 0: whole).
  struct Split {
    Part parts[3];
    int count = 0;
  };
  // The parts of a banded receiver: where its band lies across one axis, and the rest.
  static Split splitByBand(const DrawItem& receiver);
  void setFrontFace(bool mirrored);
  void drawParticles(const Camera& cam, const Mat4& viewProj);
  void drawTextMeshes(const Mat4& viewProj);
  void drawScreenOverlays(int width, int height);

  // Sprite batch: quads of one texture and mode, flushed when either changes.
  void spriteBegin(const Mat4& transform);
  void spriteQuad(uint32_t tex, SpriteMode mode, const Vector3 corners[4], const float uv[4], Color c);
  void spriteRect(uint32_t tex, SpriteMode mode, Rect r, const float uv[4],
                  Color c);  // pixels, top left, y down
  void spriteText(FontAtlas* atlas, std::string_view text, Rect box, int anchor, int alignment, Color c);
  void spriteFlush();
  void sweepTextures();

  uint32_t shadowProgram_ = 0, spriteProgram_ = 0, depthProgram_ = 0;
  int depthModel_ = -1, depthViewProj_ = -1, depthClip_ = -1;
  // The six primitives, then the rounded ones (sphere, cylinder, capsule) at each coarser detail.
  static constexpr int kPrimitiveCount = 6, kRoundedCount = 3;
  // On-screen radius (px) under which a mesh is left out of the depth pre-pass: it hides a few thousand
  // pixels at most, and costs a draw there.
  static constexpr float kOccluderPixels = 40;
  std::array<GpuMesh, kPrimitiveCount + kRoundedCount * (kPrimitiveDetailCount - 1)> meshes_;
  /// The mesh to draw for primitive `mesh` whose largest radius covers `radiusPixels` pixels (or texels).
  static int detailMesh(int mesh, float radiusPixels);
  uint32_t spriteVao_ = 0, spriteVbo_ = 0;
  std::vector<SpriteVertex> spriteVerts_;
  uint32_t spriteTex_ = 0;
  SpriteMode spriteMode_ = SpriteMode::Solid;
  Mat4 spriteTransform_;
  uint32_t whiteTex_ = 0, particleTex_ = 0;
  uint32_t shadowFbo_ = 0, shadowTex_ = 0;
  int shadowSize_ = 1024;
  // The map's depth range is dealt out in this many slices, one a frame, before it is cleared again: each
  // has 2^19 of the 24-bit steps, a fifth of a millimetre in a map 100 m deep.
  static constexpr int kShadowSlices = 32;
  int shadowSlice_ = 0;         // the slice the next map is drawn into; 0 clears it first
  float shadowDepthFirst_ = 0;  // where this frame's slice begins in the map's depth (0–1)
  bool shadowsOn_ = true;
  bool shadowPlanOn_ = true;
  bool detailOn_ = true;
  // This frame's shadow map done (a GLsync), until the depth pass has seen it done; see startAfterShadowMap.
  void* shadowDone_ = nullptr;
  bool cpuRaster_ = false;  // the driver rasterises on this machine's own cores (llvmpipe, softpipe)
  bool shadowReady_ = false;
  Mat4 lightViewProj_;
  struct Uploaded {
    std::weak_ptr<Texture> owner;
    uint32_t version = 0;
  };
  std::unordered_map<uint32_t, Uploaded> textures_;
  std::vector<DrawItem> items_;
  std::vector<DrawItem*> pass_;
  std::vector<Split> splits_;  // one per pass_ item
  // This frame's meshes in the shadow map's volume, as the planner sees them, and its roles for them.
  std::vector<DrawItem*> shadowItems_;
  std::vector<ShadowMesh> shadowMeshes_;
  std::vector<ShadowRole> shadowRoles_;
  std::vector<Frustum> shadowViews_;  // every camera's view, as far as the map reaches
  bool frontMirrored_ = false;
  FontCache fonts_;
  RenderStats stats_;
  struct MeshUniforms {
    int model, normal, viewProj, lightViewProj, color, tex, lightDir, lightColor, ambient, shadowMap,
        pointCount, pointPos, pointColor, clip, texST, shadowDepth;
  };
  // Mesh shader variants by the features a draw uses.
  static constexpr int kVariantTexture = 1, kVariantShadow = 2, kVariantPoints = 4, kVariantFlat = 8,
                       kMeshVariants = 16;
  struct MeshProgram {
    uint32_t id = 0;
    bool tried = false;  // a failed compile is not retried every draw
    MeshUniforms u{};
  };
  MeshProgram meshPrograms_[kMeshVariants];
  int shadowMvp_ = -1, shadowModel_ = -1, shadowClip_ = -1, spriteMatrix_ = -1, spriteModeLoc_ = -1,
      spriteTexLoc_ = -1;
};

}  // namespace engine
