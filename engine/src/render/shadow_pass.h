#pragma once
// The directional light's shadow map: a square, 1024 texels a side, over the part of the main camera's view
// nearer than 35 m, drawn before any camera. Only casters whose shadow may fall on something seen are drawn,
// each in the part that may (shadow_plan), and the receivers learn whether and where to read it. The map is
// cleared once in 32 frames: each frame's casters go into a slice of the depth range nearer the light than
// the slices before, so what earlier frames left reads as lit.

#include <cstdint>
#include <vector>

#include "render/draw_item.h"
#include "render/frustum.h"
#include "render/mat4.h"
#include "render/shadow_plan.h"

namespace engine {

class Camera;
struct PassContext;

class ShadowPass {
 public:
  /// The map's depth range is dealt out in this many slices, one a frame, before it is cleared again: each
  /// has 2^19 of the 24-bit steps, a fifth of a millimetre in a map 100 m deep.
  static constexpr int kSlices = 32;

  ShadowPass() = default;
  ShadowPass(const ShadowPass&) = delete;
  ShadowPass& operator=(const ShadowPass&) = delete;
  ~ShadowPass();

  /// Makes the map's depth texture and framebuffer; false when the driver cannot draw into one.
  /// `cpuRaster`: the driver rasterises on this machine's own cores (llvmpipe, softpipe).
  bool init(bool cpuRaster);
  /// Forgets the last frame's map (and its fence: a frame with no opaque pass never looked at it).
  void beginFrame();
  /// Draws this frame's map for `cam`'s view, if the first directional light casts shadows, and sets the
  /// items' shadowed flags and bands.
  void render(const Camera& cam, std::vector<DrawItem>& items, PassContext& ctx);

  /// Whether this frame has a map to read.
  bool ready() const { return ready_; }
  /// World → the map's clip space.
  const Mat4& lightViewProj() const { return lightViewProj_; }
  /// Where this frame's slice begins in the map's depth (0–1); it spans 1 / kSlices.
  float sliceFirst() const { return sliceFirst_; }
  /// The depth texture, compared on lookup.
  uint32_t texture() const { return tex_; }

  /// Whether the map's fence is still open: the depth pre-pass calls startAfterMap before each draw then.
  bool waiting() const { return done_ != nullptr; }
  /// Sends off what the depth pass drew so far once the map is done (waiting for it at the `last` draw
  /// where the driver rasterises on the CPU), so the lookups wait for nothing.
  void startAfterMap(bool last);

 private:
  void plan(std::vector<DrawItem>& items, const Frustum& volume, Vector3 lightDir, float margin,
            PassContext& ctx);
  void dropFence();

  uint32_t fbo_ = 0, tex_ = 0;
  int size_ = 1024;       // texels a side
  int slice_ = 0;         // the slice the next map is drawn into; 0 clears it first
  float sliceFirst_ = 0;  // where this frame's slice begins in the map's depth (0–1)
  void* done_ = nullptr;  // this frame's map done (a GLsync), until the depth pass has seen it done
  bool cpuRaster_ = false;
  bool ready_ = false;
  Mat4 lightViewProj_;
  // This frame's meshes in the map's volume, as the planner sees them, and its roles for them.
  std::vector<DrawItem*> items_;
  std::vector<ShadowMesh> meshes_;
  std::vector<ShadowRole> roles_;
  std::vector<Frustum> views_;  // every camera's view, as far as the map reaches
};

}  // namespace engine
