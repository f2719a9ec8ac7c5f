#pragma once
// What the renderer counts each frame and the switches that pick its shortcuts: shared by every pass, read
// by benchmarks and tests through GlRenderer.

namespace engine {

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
  int occluders =
      0;          ///< opaque mesh renderers laid in the depth pre-pass; the rest write depth as they shade
  int quads = 0;  ///< 2D and billboard quads
};

/// The renderer's switches; each off gives the reference picture its shortcut must match.
struct RenderOptions {
  bool shadows = true;     ///< the directional light's shadow map
  bool shadowPlan = true;  ///< draw into / read the map only where a shadow may fall on something seen
  bool primitiveDetail =
      true;  ///< rounded primitives small on screen (px) or in the map (texels) drawn coarser
};

}  // namespace engine
