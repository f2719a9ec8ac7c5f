#pragma once
// The passes drawn as sprites: a camera's particles (billboards facing it) and 3D texts, after its meshes;
// the screen images and texts over every camera, interleaved by depth; and the GUI draw list over all that.

#include <vector>

#include "render/mat4.h"

namespace engine {

class Camera;
class SpriteBatch;
struct GuiDrawCommand;
struct PassContext;

/// Every particle system's particles as soft dots facing `cam`, fading over their lifetime.
void drawParticles(SpriteBatch& batch, PassContext& ctx, const Camera& cam, const Mat4& viewProj);
/// Every TextMesh's text in its object's plane, a line `lineHeight()` metres high.
void drawTextMeshes(SpriteBatch& batch, PassContext& ctx, const Mat4& viewProj);
/// The active screen images and texts, back to front, in screen units (origin top left, y down).
void drawScreenOverlays(SpriteBatch& batch, PassContext& ctx);
/// The GUI draw list (origin top left, y down): each command's background, image and text.
void drawGui(SpriteBatch& batch, PassContext& ctx, const std::vector<GuiDrawCommand>& list);

}  // namespace engine
