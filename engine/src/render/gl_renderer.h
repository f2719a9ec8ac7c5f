#pragma once
// The OpenGL 3.3 renderer: cameras in depth order (meshes with a directional
// light, shadow map and point lights; particles; 3D text), then the screen
// images and screen texts, then the GUI draw list. Needs a current GL context.
// Each pass lives in a file of its own; this class owns their resources and
// runs them in the frame's order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/result.h"
#include "render/draw_item.h"
#include "render/gl_programs.h"
#include "render/gpu_resources.h"
#include "render/mesh_pass.h"
#include "render/pass_context.h"
#include "render/render_stats.h"
#include "render/shadow_pass.h"
#include "render/sprite_batch.h"

namespace engine {

class Camera;
struct GuiDrawCommand;

class GlRenderer {
 public:
  /// Compiles shaders and builds meshes; an error when the context lacks something.
  static Result<std::unique_ptr<GlRenderer>> create();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Draws every camera's view and then the screen images and texts into a w × h framebuffer (pixels).
  void renderScene(int width, int height);
  /// Draws the GUI draw list (origin top left) over everything, in a w × h framebuffer (pixels).
  void renderGui(int width, int height, const std::vector<GuiDrawCommand>& list);
  /// Reads the w × h framebuffer (pixels) as RGBA, top row first.
  std::vector<uint8_t> readPixels(int width, int height);
  /// Counts of the last frame.
  const RenderStats& stats() const { return stats_; }
  /// Turns the directional light's shadow map on or off (default on).
  void setShadows(bool on) { options_.shadows = on; }
  /// Turns on or off planning the shadow map (default on): on, only what may shade something seen is drawn
  /// into it and only where a shadow may fall is it read; off, every caster in its volume is drawn whole and
  /// every receiver in it reads it wherever it is lit (the reference picture).
  void setShadowPlan(bool on) { options_.shadowPlan = on; }
  /// Turns on or off drawing rounded primitives from fewer triangles where they are small on screen or in
  /// the shadow map (default on; within half a pixel of the full outline); off, all at full detail.
  void setPrimitiveDetail(bool on) { options_.primitiveDetail = on; }

 private:
  GlRenderer() = default;
  bool init(std::string* error);
  void beginFrame();
  void clearScreen(const std::vector<Camera*>& cams, int width, int height);
  void drawCamera(Camera& cam, int width, int height);

  // Declared before the passes and the context that refer to them, so they are made first and go last.
  GlPrograms programs_;
  PrimitiveMeshes meshes_;
  TextureCache textures_;
  FrontFace frontFace_;
  RenderStats stats_;
  RenderOptions options_;
  PassContext ctx_{programs_, meshes_, textures_, frontFace_, stats_, options_};
  ShadowPass shadow_;
  MeshPass meshPass_;
  SpriteBatch sprites_;
  std::vector<DrawItem> items_;  // this frame's poses
};

}  // namespace engine
