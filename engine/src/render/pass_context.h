#pragma once
// What every pass of a frame draws with: the programs and GPU resources, the winding state, the frame's
// counts and the renderer's switches. The renderer owns them; a pass holds this only while it draws.

#include "render/gl_programs.h"
#include "render/gpu_resources.h"
#include "render/render_stats.h"

namespace engine {

struct PassContext {
  GlPrograms& programs;           ///< every shader program
  const PrimitiveMeshes& meshes;  ///< the primitives' vertex arrays
  TextureCache& textures;         ///< pictures, font atlases, the white texture
  FrontFace& frontFace;           ///< the winding GL treats as front
  RenderStats& stats;             ///< this frame's counts
  const RenderOptions& options;   ///< the renderer's switches
};

}  // namespace engine
