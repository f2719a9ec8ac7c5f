// The shadow map's pass: where the map lies, which casters go into it and in which part, and the fence the
// depth pre-pass watches so the lookups never wait for a map still being rasterised.

#include "render/shadow_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/camera.h"
#include "engine/light.h"
#include "engine/mesh_renderer.h"
#include "engine/transform.h"
#include "render/gl_api.h"
#include "render/pass_context.h"

namespace engine {

using namespace gl;

bool ShadowPass::init(bool cpuRaster) {
  cpuRaster_ = cpuRaster;
  glGenTextures(1, &tex_);
  glBindTexture(GL_TEXTURE_2D, tex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

ShadowPass::~ShadowPass() {
  dropFence();
  glDeleteTextures(1, &tex_);
  glDeleteFramebuffers(1, &fbo_);
}

void ShadowPass::beginFrame() {
  ready_ = false;
  dropFence();
}

void ShadowPass::render(const Camera& cam, std::vector<DrawItem>& items, PassContext& ctx) {
  Light* sun = nullptr;
  for (Light* l : Light::allLights())
    if (l->kind() == LightType::Directional) {
      sun = l;
      break;
    }
  if (!sun || !sun->shadows) return;
  // The map covers the part of the main camera's view nearer than kShadowDistance: its corners, seen along
  // the light, give the map's square; everything farther is drawn unshadowed.
  constexpr float kShadowDistance = 35, kCasterReach = 60, kSizeStep = 4;
  const Transform* ct = cam.transform();
  Quaternion lightRot = sun->transform()->rotation();
  Quaternion toLight = Quaternion::Inverse(lightRot);
  Vector3 eye = ct->position(), fwd = ct->forward(), right = ct->right(), up = ct->up();
  float aspect = cam.aspect();
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
  for (float d : {std::max(cam.nearClipPlane, 0.001f), std::min(cam.farClipPlane, kShadowDistance)}) {
    float hh =
        cam.orthographic ? cam.orthographicSize : d * std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad);
    float hw = hh * aspect;
    for (float sxv : {-1.0f, 1.0f})
      for (float syv : {-1.0f, 1.0f}) {
        Vector3 p = toLight * (eye + fwd * d + right * (sxv * hw) + up * (syv * hh));
        float v[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
      }
  }
  // A square whose size moves in steps and whose centre moves in whole texels keeps shadow edges from
  // crawling as the camera follows the bike.
  float side = std::ceil(std::max(hi[0] - lo[0], hi[1] - lo[1]) / kSizeStep) * kSizeStep;
  float texel = side / static_cast<float>(size_);
  float cx = std::round((lo[0] + hi[0]) * 0.5f / texel) * texel;
  float cy = std::round((lo[1] + hi[1]) * 0.5f / texel) * texel;
  float half = side * 0.5f;
  // Casters between the light and the view throw shadows into it.
  Mat4 view = Mat4::view({0, 0, 0}, lightRot);
  lightViewProj_ =
      Mat4::ortho(cx - half, cx + half, cy - half, cy + half, lo[2] - kCasterReach, hi[2]) * view;
  Frustum volume = Frustum::fromMatrix(lightViewProj_);
  // The cameras' views as far as the map reaches (the farthest corner of its box): shadows show only there.
  std::array<Vector3, 8> corners;
  size_t n = 0;
  for (float x : {cx - half, cx + half})
    for (float y : {cy - half, cy + half})
      for (float z : {lo[2] - kCasterReach, hi[2]}) corners[n++] = lightRot * Vector3{x, y, z};
  views_.clear();
  for (Camera* c : Camera::allCameras()) {
    float reach = 0;
    for (Vector3 p : corners) reach = std::max(reach, (p - c->transform()->position()).magnitude());
    views_.push_back(Frustum::fromMatrix(cameraMatrix(*c, c->aspect(), reach)));
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // Each frame's casters go into a slice of the depth range nearer the light than the slices of the frames
  // before, so what those left reads as farther than any of this frame's casters, and as lit to its
  // lookups: the map is cleared only when the slices run out. A software driver pays for a clear in every
  // texel, and a level's casters cover about a fifth of the map.
  const float slice = 1.0f / kSlices;
  if (slice_ == 0) glClear(GL_DEPTH_BUFFER_BIT);
  sliceFirst_ = 1.0f - static_cast<float>(slice_ + 1) * slice;
  slice_ = (slice_ + 1) % kSlices;
  glDepthRange(sliceFirst_, sliceFirst_ + slice);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2, 4 * slice);  // the same depths apart as over the whole range
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glUseProgram(ctx.programs.shadow.id);
  // The map's 2 × 2 filter reads a texel beyond a caster's edge, and rasterising may widen it by one more.
  const Vector3 lightDir = sun->transform()->forward();
  const float margin = 3 * texel;
  plan(items, volume, lightDir, margin, ctx);
  int bound = -1;
  for (size_t i = 0; i < items_.size(); ++i) {
    const ShadowRole& role = roles_[i];
    const DrawItem& it = *items_[i];
    if (!meshes_[i].caster) continue;
    if (!role.cast) {
      ++ctx.stats.idleCasters;
      continue;
    }
    // Only the part whose shadow may fall on something seen: ground lying beside and under ground would
    // otherwise fill the whole map, for the sliver of shadow at its edge.
    std::optional<AxisCut> cut =
        ctx.options.shadowPlan ? cutAcross(it.bounds, role.castPart, 0.6f) : std::nullopt;
    float planes[8];
    std::copy(kKeepAllPlanes, kKeepAllPlanes + 8, planes);
    if (cut) {
      planes[cut->axis] = 1, planes[3] = -cut->lo;      // x_axis ≥ lo
      planes[4 + cut->axis] = -1, planes[7] = cut->hi;  // x_axis ≤ hi
      glEnable(GL_CLIP_DISTANCE0), glEnable(GL_CLIP_DISTANCE1);
      ++ctx.stats.cutCasters;
    }
    Mat4 mvp = lightViewProj_ * it.model;
    const int mesh =
        ctx.options.primitiveDetail ? PrimitiveMeshes::detailMesh(it.mesh, it.radius / texel) : it.mesh;
    if (mesh != bound) glBindVertexArray(ctx.meshes[mesh].vao), bound = mesh;
    ctx.frontFace.set(it.mirrored);
    glUniformMatrix4fv(ctx.programs.shadow.mvp, 1, GL_FALSE, mvp.m);
    glUniformMatrix4fv(ctx.programs.shadow.model, 1, GL_FALSE, it.model.m);
    glUniform4fv(ctx.programs.shadow.clip, 2, planes);
    glDrawElements(GL_TRIANGLES, ctx.meshes[mesh].indexCount, GL_UNSIGNED_INT, nullptr);
    if (cut) glDisable(GL_CLIP_DISTANCE0), glDisable(GL_CLIP_DISTANCE1);
    ++ctx.stats.drawCalls;
    ++ctx.stats.shadowCasters;
  }
  ctx.frontFace.set(false);
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthRange(0, 1);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  done_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  ready_ = true;
}

void ShadowPass::plan(std::vector<DrawItem>& items, const Frustum& volume, Vector3 lightDir, float margin,
                      PassContext& ctx) {
  // Meshes outside the map's volume neither cast into it nor read it.
  items_.clear();
  meshes_.clear();
  for (DrawItem& it : items) {
    it.shadowed = it.banded = false;
    MeshRenderer* r = it.renderer;
    const bool caster = r->castShadows && r->material.color.a >= 0.5f;
    const bool opaque = r->material.color.a >= 0.999f;
    if (!caster && !r->receiveShadows && !opaque) continue;
    if (!volume.intersects(it.bounds)) {
      if (caster) ++ctx.stats.culledCasters;
      continue;
    }
    ShadowMesh m;
    m.bounds = it.bounds;
    m.caster = caster;
    m.receiver = r->receiveShadows;
    m.flat = PrimitiveMeshes::isFlatFaced(it.mesh);
    m.square = m.flat;
    for (int col = 0; col < 3 && m.square; ++col) {
      int axes = 0;
      for (int row = 0; row < 3; ++row) axes += std::fabs(it.model.at(row, col)) > 1e-5f;
      m.square = axes == 1;
    }
    m.solid = ctx.options.shadowPlan && opaque && m.square &&
              it.mesh == static_cast<int>(PrimitiveMesh::Box) &&
              std::none_of(Camera::allCameras().begin(), Camera::allCameras().end(), [&](const Camera* c) {
                return it.bounds.sqrDistanceTo(c->transform()->position()) <= 0;
              });
    items_.push_back(&it);
    meshes_.push_back(m);
  }
  if (ctx.options.shadowPlan) {
    engine::planShadows(meshes_, lightDir, margin, views_, roles_);
  } else {
    // The reference: every caster drawn whole, every receiver reading the map wherever it is lit.
    roles_.assign(meshes_.size(), ShadowRole{});
    for (size_t i = 0; i < meshes_.size(); ++i) {
      roles_[i].cast = meshes_[i].caster;
      roles_[i].castPart = meshes_[i].bounds;
      roles_[i].shadowed = meshes_[i].receiver;
    }
  }
  for (size_t i = 0; i < items_.size(); ++i) {
    DrawItem& it = *items_[i];
    it.shadowed = roles_[i].shadowed;
    it.banded = roles_[i].banded;
    it.shadowBand = roles_[i].band;
  }
}

void ShadowPass::dropFence() {
  if (done_) glDeleteSync(static_cast<GLsync>(done_));
  done_ = nullptr;
}

// llvmpipe waits for all it has been given, the depth pass too, the first time a draw reads a texture an
// unretired batch of its drew into, and a batch is retired only when a later one starts after it is done.
// So once the map is done, what was drawn so far is sent off and the rest of the depth pass starts a new
// batch, which retires the map's: the lookups then wait for nothing, and the depth pass is rasterised
// while the shaded pass is prepared. The last depth draw waits for the map if the driver rasterises on
// this machine (where the driver would otherwise wait for more); a GPU's may run a frame behind, so there
// it is only polled.
void ShadowPass::startAfterMap(bool last) {
  const auto done = static_cast<GLsync>(done_);
  const bool wait = last && cpuRaster_;
  if (glClientWaitSync(done, 0, wait ? 1'000'000'000ull : 0) == GL_TIMEOUT_EXPIRED && !last) return;
  dropFence();
  glFlush();
}

}  // namespace engine
