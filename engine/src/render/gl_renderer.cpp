// The frame in its passes, in order: the frame's poses, the shadow map, each camera (opaque meshes with
// their depth pre-pass, transparent meshes, particles, 3D text), the screen images and texts; the GUI is
// drawn after, by renderGui. The passes themselves are in mesh_pass, shadow_pass and sprite_passes; this file
// sets the GL state between them.

#include "render/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/camera.h"
#include "engine/debug.h"
#include "engine/particle_system.h"
#include "engine/screen.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "render/gl_api.h"
#include "render/sprite_passes.h"

namespace engine {

using namespace gl;

Result<std::unique_ptr<GlRenderer>> GlRenderer::create() {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  std::string error;
  if (!r->init(&error)) return Error{"renderer: " + error};
  return r;
}

bool GlRenderer::init(std::string* error) {
  if (!programs_.init(error)) return false;
  meshes_.init();
  sprites_.init(ctx_);
  textures_.init();
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "";
  const bool cpuRaster =
      renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
  if (!shadow_.init(cpuRaster)) {
    Debug::LogWarning("renderer: no shadow map on this GL driver; drawing without shadows");
    options_.shadows = false;
  }
  return true;
}

void GlRenderer::renderScene(int width, int height) {
  beginFrame();
  if (Camera* main = Camera::main(); main && options_.shadows) shadow_.render(*main, items_, ctx_);
  std::vector<Camera*> cams = Camera::allCameras();
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  clearScreen(cams, width, height);
  for (Camera* c : cams) drawCamera(*c, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glViewport(0, 0, width, height);
  drawScreenOverlays(sprites_, ctx_);
}

void GlRenderer::beginFrame() {
  stats_ = {};
  textures_.sweep();  // a few dozen entries; a scene load's released pictures leave before the next uploads
  meshes_.sweep();
  for (ParticleSystem* p : ParticleSystem::all()) p->simulate(Time::deltaTime());
  collectDrawItems(meshes_, textures_, items_);
  shadow_.beginFrame();
}

void GlRenderer::clearScreen(const std::vector<Camera*>& cams, int width, int height) {
  // A first camera that clears the whole screen makes the frame's own clear redundant.
  bool cleared = false;
  if (!cams.empty() && !cams.front()->clearDepthOnly) {
    Rect r = cams.front()->rect;
    cleared = r.x <= 0 && r.y <= 0 && r.x + r.width >= 1 && r.y + r.height >= 1;
  }
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  if (!cleared) {
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
}

void GlRenderer::drawCamera(Camera& cam, int width, int height) {
  Rect px = cam.pixelRect();
  // The camera reads Screen::width/height; the framebuffer may differ for a moment during a resize.
  float sx = static_cast<float>(width) / static_cast<float>(std::max(1, Screen::width()));
  float sy = static_cast<float>(height) / static_cast<float>(std::max(1, Screen::height()));
  int x = static_cast<int>(std::lround(px.x * sx)), y = static_cast<int>(std::lround(px.y * sy));
  int w = static_cast<int>(std::lround(px.width * sx)), h = static_cast<int>(std::lround(px.height * sy));
  if (w <= 0 || h <= 0) return;
  glViewport(x, y, w, h);
  // A scissored clear is a drawn quad in a software driver; a whole-screen one is nearly free.
  bool whole = x <= 0 && y <= 0 && x + w >= width && y + h >= height;
  if (whole) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
  }
  Color bg = cam.backgroundColor;
  glClearColor(bg.r, bg.g, bg.b, 1);
  glDepthMask(GL_TRUE);
  glClear(cam.clearDepthOnly ? GL_DEPTH_BUFFER_BIT : (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));

  const Transform* t = cam.transform();
  // Pixels a metre covers: at 1 m from a perspective camera's eye, anywhere in an orthographic view.
  const float halfHeight = 0.5f * static_cast<float>(h);
  const float perMetre = cam.orthographic ? halfHeight / std::max(cam.orthographicSize, 1e-6f)
                                          : halfHeight / std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad);
  const MeshView view{cameraMatrix(cam, static_cast<float>(w) / static_cast<float>(h), cam.farClipPlane),
                      Viewer{t->position(), t->forward(), cam.orthographic}, perMetre};

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  meshPass_.draw(items_, shadow_, view, false, ctx_);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  meshPass_.draw(items_, shadow_, view, true, ctx_);
  frontFace_.set(false);
  glDisable(GL_CULL_FACE);  // billboards and 3D text face either way
  drawParticles(sprites_, ctx_, cam, view.viewProj);
  drawTextMeshes(sprites_, ctx_, view.viewProj);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

void GlRenderer::renderGui(int width, int height, const std::vector<GuiDrawCommand>& list) {
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glViewport(0, 0, width, height);
  drawGui(sprites_, ctx_, list);
}

std::vector<uint8_t> GlRenderer::readPixels(int width, int height) {
  std::vector<uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL reads bottom row first; pictures are top row first.
  std::vector<uint8_t> out(rows.size());
  size_t stride = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::copy_n(&rows[static_cast<size_t>(height - 1 - y) * stride], stride,
                &out[static_cast<size_t>(y) * stride]);
  return out;
}

}  // namespace engine
