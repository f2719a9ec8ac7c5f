// The mesh pass in its steps: cull, sort, pick the occluders, cut the banded receivers, lay the occluders'
// depth, shade. A software driver pays for every shaded pixel and for every lookup of a draw that has one,
// so each step exists to shade fewer pixels, or to shade them with less.

#include "render/mesh_pass.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/light.h"
#include "engine/mesh_renderer.h"
#include "engine/transform.h"
#include "render/gl_api.h"
#include "render/pass_context.h"
#include "render/point_light_pick.h"
#include "render/shadow_pass.h"
#include "render/shadow_plan.h"

namespace engine {

using namespace gl;

// The scene's lights as the mesh shader takes them.
struct SceneLights {
  Vector3 dir;                // the sunlight's direction
  Color color;                // the sunlight's colour × intensity
  float pointPos[16] = {};    // up to four point lights: position (m) and range (m)
  float pointColor[12] = {};  // their colour × intensity
  int points = 0;
  Color ambient;
};

namespace {

// On-screen radius (px) under which a mesh is left out of the depth pre-pass: it hides a few thousand pixels
// at most, and costs a draw there.
constexpr float kOccluderPixels = 40;

// The first enabled directional light lights the scene; without one, a soft light from the upper left.
// Of the point lights, the four nearest the eye.
SceneLights gatherLights(Vector3 eye) {
  SceneLights s;
  s.dir = Vector3{0.4f, -0.8f, 0.45f}.normalized();
  s.color = Color{0.75f, 0.75f, 0.72f, 1};
  bool haveDir = false;
  std::vector<Light*> points;
  std::vector<Vector3> at;
  for (Light* l : Light::allLights()) {
    if (l->kind() == LightType::Directional && !haveDir) {
      haveDir = true;
      s.dir = l->transform()->forward();
      s.color = Color{l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
    } else if (l->kind() == LightType::Point) {
      points.push_back(l);
      at.push_back(l->transform()->position());
    }
  }
  for (const PickedLight& pick : pickPointLights(at, eye, 4)) {
    const Light* l = points[size_t(pick.index)];
    const Vector3 p = at[size_t(pick.index)];
    const float k = l->intensity * pick.weight;
    float* pp = &s.pointPos[s.points * 4];
    pp[0] = p.x, pp[1] = p.y, pp[2] = p.z, pp[3] = std::max(l->range, 0.01f);
    float* pc = &s.pointColor[s.points * 3];
    pc[0] = l->color.r * k, pc[1] = l->color.g * k, pc[2] = l->color.b * k;
    ++s.points;
  }
  s.ambient = Light::ambientLight();
  return s;
}

void clipTo(int location, const float* planes) {
  glUniform4fv(location, 2, planes ? planes : kKeepAllPlanes);
}

}  // namespace

void MeshPass::draw(std::vector<DrawItem>& items, ShadowPass& shadow, const MeshView& view, bool transparent,
                    PassContext& ctx) {
  cull(items, view, transparent, ctx);
  if (pass_.empty()) return;
  sort(transparent);
  if (!transparent) pickOccluders(view.viewer);
  const SceneLights lights = gatherLights(view.viewer.at);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow.texture());
  glActiveTexture(GL_TEXTURE0);
  boundMesh_ = -1;
  splitReceivers(shadow, transparent, ctx);
  if (!transparent) depthPrePass(view, shadow, ctx);
  shade(view, lights, shadow, transparent, ctx);
  glBindVertexArray(0);
}

void MeshPass::cull(std::vector<DrawItem>& items, const MeshView& view, bool transparent, PassContext& ctx) {
  const Vector3 eye = view.viewer.at;
  const bool perspective = !view.viewer.orthographic;
  const Frustum frustum = Frustum::fromMatrix(view.viewProj);
  pass_.clear();
  for (DrawItem& it : items) {
    const Color& c = it.renderer->material.color;
    if ((c.a < 0.999f) != transparent || c.a <= 0) continue;
    if (!frustum.intersects(it.bounds)) {
      ++ctx.stats.culledMeshes;
      continue;
    }
    // Opaque: nearest first, so the depth test rejects hidden pixels before they are shaded.
    // Transparent: farthest first by position, for blending.
    const float nearestSqr = it.bounds.sqrDistanceTo(eye);
    it.sortKey = transparent ? (it.renderer->transform()->position() - eye).sqrMagnitude() : nearestSqr;
    // A rounded primitive a few pixels across is drawn from fewer triangles; its nearest point sets the size.
    const float nearest = std::sqrt(nearestSqr);
    const float pixels = perspective ? (nearest > 0 ? it.radius * view.pixelsPerMetre / nearest : 1e30f)
                                     : it.radius * view.pixelsPerMetre;
    it.drawMesh = ctx.options.primitiveDetail ? PrimitiveMeshes::detailMesh(it.mesh, pixels) : it.mesh;
    ctx.stats.coarseMeshes += it.drawMesh != it.mesh;
    it.occluder = !transparent && pixels >= kOccluderPixels;
    pass_.push_back(&it);
  }
}

void MeshPass::sort(bool transparent) {
  if (transparent)
    std::stable_sort(pass_.begin(), pass_.end(),
                     [](const DrawItem* a, const DrawItem* b) { return a->sortKey > b->sortKey; });
  else
    std::stable_sort(pass_.begin(), pass_.end(),
                     [](const DrawItem* a, const DrawItem* b) { return a->sortKey < b->sortKey; });
}

void MeshPass::pickOccluders(const Viewer& viewer) {
  // Only a mesh that may hide part of one shaded before it gains from laying its depth first; the nearest
  // never does, and nor, mostly, does one sorted behind all before it (the sky behind the ground).
  for (size_t i = 0; i < pass_.size(); ++i) {
    DrawItem& it = *pass_[i];
    if (!it.occluder) continue;
    const auto before = pass_.begin() + static_cast<std::ptrdiff_t>(i);
    it.occluder = std::any_of(pass_.begin(), before,
                              [&](const DrawItem* b) { return mayHide(it.bounds, b->bounds, viewer); });
  }
}

// A receiver whose shadows fall on a small part of it is drawn in parts, cut by planes square to one axis:
// the part shadows may reach with the lookup, the rest without. A software driver pays the lookup on every
// pixel of a draw that has it, whatever a branch around it says (a band test in the shader saved nothing).
// The pre-pass and the shaded pass draw the same parts, so each part's pixels get the same depths in both.
void MeshPass::splitReceivers(const ShadowPass& shadow, bool transparent, PassContext& ctx) {
  splits_.assign(pass_.size(), Split{});
  for (size_t i = 0; !transparent && shadow.ready() && ctx.options.shadowPlan && i < pass_.size(); ++i)
    if (pass_[i]->shadowed && pass_[i]->banded) splits_[i] = splitByBand(*pass_[i]);
}

void MeshPass::bindMesh(int mesh, PassContext& ctx) {
  if (mesh != boundMesh_) glBindVertexArray(ctx.meshes[mesh].vao), boundMesh_ = mesh;
}

// Opaque meshes lay down their depth first, so each pixel is shaded once, by the surface that shows: a
// software driver pays for every shaded pixel, and large layers overlap (ground under ground). A mesh left
// out of the pre-pass (small on screen, or hiding none shaded before it) writes its depth as it shades: the
// picture is the same, what it hides of a mesh shaded before it is shaded twice, and it saves a draw.
void MeshPass::depthPrePass(const MeshView& view, ShadowPass& shadow, PassContext& ctx) {
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  const DepthProgram& prog = ctx.programs.depth;
  glUseProgram(prog.id);
  glUniformMatrix4fv(prog.viewProj, 1, GL_FALSE, view.viewProj.m);
  size_t last = 0;
  for (size_t i = 0; i < pass_.size(); ++i)
    if (pass_[i]->occluder) last = i;
  for (size_t i = 0; i < pass_.size(); ++i) {
    const DrawItem* it = pass_[i];
    if (!it->occluder) continue;
    ++ctx.stats.occluders;
    if (shadow.waiting()) shadow.startAfterMap(i == last);
    bindMesh(it->drawMesh, ctx);
    ctx.frontFace.set(it->mirrored);
    glUniformMatrix4fv(prog.model, 1, GL_FALSE, it->model.m);
    const Split& sp = splits_[i];
    if (sp.count) glEnable(GL_CLIP_DISTANCE0), glEnable(GL_CLIP_DISTANCE1);
    for (int k = 0; k < std::max(1, sp.count); ++k) {
      clipTo(prog.clip, sp.count ? sp.parts[k].planes : nullptr);
      glDrawElements(GL_TRIANGLES, ctx.meshes[it->drawMesh].indexCount, GL_UNSIGNED_INT, nullptr);
      ++ctx.stats.drawCalls;
    }
    if (sp.count) glDisable(GL_CLIP_DISTANCE0), glDisable(GL_CLIP_DISTANCE1);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_FALSE);
}

void MeshPass::shade(const MeshView& view, const SceneLights& lights, const ShadowPass& shadow,
                     bool transparent, PassContext& ctx) {
  // Each variant gets the pass's shared uniforms the first time a draw uses it.
  unsigned prepared = 0;
  int current = -1;
  auto use = [&](int v) {
    if (v == current) return;
    current = v;
    const MeshUniforms& u = ctx.programs.mesh(v).u;
    glUseProgram(ctx.programs.mesh(v).id);
    if (prepared & (1u << v)) return;
    prepared |= 1u << v;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, view.viewProj.m);
    glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, shadow.lightViewProj().m);
    glUniform2f(u.shadowDepth, shadow.sliceFirst(), 1.0f / ShadowPass::kSlices);
    glUniform3f(u.lightDir, lights.dir.x, lights.dir.y, lights.dir.z);
    glUniform3f(u.lightColor, lights.color.r, lights.color.g, lights.color.b);
    glUniform3f(u.ambient, lights.ambient.r, lights.ambient.g, lights.ambient.b);
    glUniform1i(u.pointCount, lights.points);
    glUniform4fv(u.pointPos, 4, lights.pointPos);
    glUniform3fv(u.pointColor, 4, lights.pointColor);
    glUniform1i(u.tex, 0);
    glUniform1i(u.shadowMap, 1);
  };
  // Bound, with its own clip planes set (wide open when not cutting), and drawn.
  auto drawAs = [&](const DrawItem* it, int variant, const float* planes) {
    use(variant);
    const MeshUniforms& u = ctx.programs.mesh(variant).u;
    clipTo(u.clip, planes);
    const Material& m = it->renderer->material;
    const Color c = m.color;
    glUniformMatrix4fv(u.model, 1, GL_FALSE, it->model.m);
    glUniformMatrix4fv(u.normal, 1, GL_FALSE, it->normal.m);
    glUniform4f(u.color, c.r, c.g, c.b, c.a);
    glUniform4f(u.texST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                m.mainTextureOffset.y);
    // Unlit: a white ambient and no other light, then the pass's lights again.
    const bool unlit = it->renderer->unlit;
    if (unlit)
      glUniform3f(u.ambient, 1, 1, 1), glUniform3f(u.lightColor, 0, 0, 0), glUniform1i(u.pointCount, 0);
    glDrawElements(GL_TRIANGLES, ctx.meshes[it->drawMesh].indexCount, GL_UNSIGNED_INT, nullptr);
    if (unlit) {
      glUniform3f(u.ambient, lights.ambient.r, lights.ambient.g, lights.ambient.b);
      glUniform3f(u.lightColor, lights.color.r, lights.color.g, lights.color.b);
      glUniform1i(u.pointCount, lights.points);
    }
    ++ctx.stats.drawCalls;
  };
  uint32_t boundTex = ~0u;
  bool repeating = false;    // a mesh made in code repeats its picture; primitives keep theirs clamped
  bool depthWrites = false;  // in the opaque pass, only meshes the pre-pass left out write depth
  for (size_t i = 0; i < pass_.size(); ++i) {
    const DrawItem* it = pass_[i];
    if (!transparent && it->occluder == depthWrites) {
      depthWrites = !depthWrites;
      glDepthMask(depthWrites ? GL_TRUE : GL_FALSE);
    }
    const bool lookup = shadow.ready() && it->shadowed;
    const int plain = (it->texture ? kVariantTexture : 0) | (lights.points > 0 ? kVariantPoints : 0) |
                      (PrimitiveMeshes::isFlatFaced(it->mesh) ? kVariantFlat : 0);
    bindMesh(it->drawMesh, ctx);
    if (it->texture && it->texture != boundTex)
      glBindTexture(GL_TEXTURE_2D, it->texture), boundTex = it->texture;
    if (it->texture && PrimitiveMeshes::isCustom(it->mesh) != repeating) {
      repeating = !repeating;
      glBindSampler(0, repeating ? ctx.textures.repeatSampler() : 0);
    }
    ctx.frontFace.set(it->mirrored);
    ++ctx.stats.meshes;
    if (lookup) ++ctx.stats.shadowLookups;
    const Split& sp = splits_[i];
    if (!sp.count) {
      drawAs(it, ctx.programs.meshVariant(plain | (lookup ? kVariantShadow : 0)), nullptr);
      continue;
    }
    ++ctx.stats.shadowBands;
    glEnable(GL_CLIP_DISTANCE0), glEnable(GL_CLIP_DISTANCE1);
    for (int k = 0; k < sp.count; ++k)
      drawAs(it, ctx.programs.meshVariant(plain | (sp.parts[k].shadow ? kVariantShadow : 0)),
             sp.parts[k].planes);
    glDisable(GL_CLIP_DISTANCE0), glDisable(GL_CLIP_DISTANCE1);
  }
  if (repeating) glBindSampler(0, 0);
  if (!transparent) glDepthMask(GL_TRUE);
}

MeshPass::Split MeshPass::splitByBand(const DrawItem& r) {
  // Across the axis on which the band is the smallest share of the receiver; not worth it above 60 %.
  Split sp;
  const std::optional<AxisCut> cut = cutAcross(r.bounds, r.shadowBand, 0.6f);
  if (!cut) return sp;
  const int axis = cut->axis;
  const float lo = cut->lo, hi = cut->hi;
  const float rc[3] = {r.bounds.centre.x, r.bounds.centre.y, r.bounds.centre.z};
  const float re[3] = {r.bounds.extents.x, r.bounds.extents.y, r.bounds.extents.z};
  // The parts overlap by kSeam, so rounding where a plane cuts a triangle leaves no pixel out; where they
  // overlap both draw the same colour, as no shadow falls there.
  constexpr float kSeam = 0.05f;
  auto plane = [&](float sign, float at, float* out) {  // keeps sign · (x_axis − at) ≥ 0
    out[0] = out[1] = out[2] = 0;
    out[axis] = sign;
    out[3] = -sign * at;
  };
  auto add = [&](bool shadow) -> Part& {
    Part& p = sp.parts[sp.count++];
    p.shadow = shadow;
    std::copy(kKeepAllPlanes, kKeepAllPlanes + 8, p.planes);
    return p;
  };
  const float rLo = rc[axis] - re[axis], rHi = rc[axis] + re[axis];
  if (lo - kSeam > rLo) plane(-1, lo, add(false).planes);
  if (hi > lo) {
    Part& band = add(true);
    plane(1, lo - kSeam, band.planes);
    plane(-1, hi + kSeam, band.planes + 4);
  }
  if (hi + kSeam < rHi) plane(1, hi, add(false).planes);
  return sp;
}

}  // namespace engine
