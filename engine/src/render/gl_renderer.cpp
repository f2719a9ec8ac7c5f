// Sections: shaders · set-up · textures · cameras and meshes · shadows ·
// particles and 3D text · screen overlays · GUI · sprite batch · read-back

#include "render/gl_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/camera.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/gui.h"
#include "engine/light.h"
#include "engine/mesh_renderer.h"
#include "engine/particle_system.h"
#include "engine/screen.h"
#include "engine/screen_image.h"
#include "engine/screen_text.h"
#include "engine/text_mesh.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "render/gl_api.h"
#include "render/mip_chain.h"
#include "render/primitives.h"
#include "render/shadow_plan.h"
#include "render/texture_decode.h"

namespace engine {

using namespace gl;

// ---- shaders -----------------------------------------------------------------

namespace {

const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel, uNormal, uViewProj, uLightViewProj;
uniform vec4 uTexST;  // the material's texture scale (xy) and offset (zw), v up
// Two planes (world) a draw of part of a mesh keeps to, where the renderer enables them: dot(plane, w) ≥ 0.
uniform vec4 uClip[2];
invariant gl_Position;  // the depth pre-pass must land on exactly these depths
out float gl_ClipDistance[2];
out vec3 vNormal; out vec2 vUv; out vec3 vWorld; out vec4 vLight;
#ifdef FLAT
// A flat-faced mesh has one normal per face: its sunlight is worked out per vertex, not per pixel.
uniform vec3 uLightDir;
flat out vec3 vFlatNormal; flat out float vFlatLit;
#endif
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(uNormal) * aNormal;
#ifdef FLAT
  vFlatNormal = normalize(vNormal);
  vFlatLit = max(dot(vFlatNormal, -uLightDir), 0.0);
#endif
  vec2 uv = aUv * uTexST.xy + uTexST.zw;
  vUv = vec2(uv.x, 1.0 - uv.y);  // pictures are uploaded top row first
  vLight = uLightViewProj * w;
  gl_Position = uViewProj * w;
  gl_ClipDistance[0] = dot(uClip[0], w);
  gl_ClipDistance[1] = dot(uClip[1], w);
})";

// Compiled once per variant (HAS_TEX, USE_SHADOW, POINT_LIGHTS, FLAT defined or not): a software driver runs
// both sides of a branch on a uniform, so features a draw does not use must not be in its shader at all.
const char* kMeshFs = R"(
in vec3 vNormal; in vec2 vUv; in vec3 vWorld; in vec4 vLight;
uniform vec4 uColor; uniform sampler2D uTex;
uniform vec3 uLightDir; uniform vec3 uLightColor; uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowDepth;  // where this frame's casters lie in the map's depth: first value, span
uniform int uPointCount; uniform vec4 uPointPos[4]; uniform vec3 uPointColor[4];
#ifdef FLAT
flat in vec3 vFlatNormal; flat in float vFlatLit;
#endif
out vec4 frag;
void main() {
  vec4 base = uColor;
#ifdef HAS_TEX
  base *= texture(uTex, vUv);
#endif
#ifdef FLAT
  vec3 n = vFlatNormal;
  float lit = vFlatLit;
#else
  vec3 n = normalize(vNormal);
  float lit = max(dot(n, -uLightDir), 0.0);
#endif
#ifdef USE_SHADOW
  if (lit > 0.0) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0) {
      float bias = 0.0015 + 0.003 * (1.0 - lit);
      // One filtered compare is a 2 × 2 percentage-closer lookup, soft enough at the map's texel size.
      lit *= 0.25 + 0.75 * texture(uShadowMap, vec3(p.xy, uShadowDepth.x + uShadowDepth.y * (p.z - bias)));
    }
  }
#endif
  vec3 light = uAmbient + uLightColor * lit;
#ifdef POINT_LIGHTS
  for (int i = 0; i < uPointCount; ++i) {
    vec3 d = uPointPos[i].xyz - vWorld;
    float dist = length(d);
    float fall = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
    light += uPointColor[i] * fall * fall * max(dot(n, d / max(dist, 1e-4)), 0.0);
  }
#endif
  frag = vec4(base.rgb * light, base.a);
})";

const char* kShadowVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp, uModel;
// Two planes (world) a caster drawn in part keeps to, where the renderer enables them: dot(plane, w) ≥ 0.
uniform vec4 uClip[2];
out float gl_ClipDistance[2];
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  gl_ClipDistance[0] = dot(uClip[0], w);
  gl_ClipDistance[1] = dot(uClip[1], w);
  gl_Position = uMvp * vec4(aPos, 1.0);
})";

const char* kShadowFs = R"(#version 330 core
void main() {})";

// The depth pre-pass: the mesh shader's own positions, nothing shaded.
const char* kDepthFs = kShadowFs;

const char* kSpriteVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv; out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = uMatrix * vec4(aPos, 1.0); })";

const char* kSpriteFs = R"(#version 330 core
in vec2 vUv; in vec4 vColor;
uniform sampler2D uTex; uniform int uMode;
out vec4 frag;
// One fetch for every mode: a software driver runs both sides of a branch, each with its own fetch.
void main() {
  vec4 t = texture(uTex, vUv);
  frag = uMode == 2 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
})";

uint32_t compile(GLenum kind, const char* src, std::string* error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    *error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

uint32_t link(const char* vs, const char* fs, std::string* error) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) return glDeleteShader(v), 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    *error = std::string("shaders do not link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

uint32_t makeTexture(int w, int h, GLenum format, const void* pixels, bool smooth, bool mipmaps) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE,
               pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mipmaps ? GL_LINEAR_MIPMAP_NEAREST : (smooth ? GL_LINEAR : GL_NEAREST));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (mipmaps && format == GL_RGBA) {
    std::vector<uint8_t> level;
    const uint8_t* src = static_cast<const uint8_t*>(pixels);
    for (int lv = 1; w > 1 || h > 1; ++lv) {
      int nw = 0, nh = 0;
      level = halveRgba(src, w, h, &nw, &nh);
      w = nw, h = nh;
      glTexImage2D(GL_TEXTURE_2D, lv, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
      src = level.data();
    }
  } else if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
  }
  return t;
}

constexpr float kFullUv[4] = {0, 0, 1, 1};

Vector3 lossyScaleOf(const Transform* t) { return t->lossyScale(); }

}  // namespace

// ---- set-up ------------------------------------------------------------------

Result<std::unique_ptr<GlRenderer>> GlRenderer::create() {
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  std::string error;
  if (!r->init(&error)) return Error{"renderer: " + error};
  return r;
}

bool GlRenderer::compileMeshProgram(int v, std::string* error) {
  std::string defs = "#version 330 core\n";
  if (v & kVariantTexture) defs += "#define HAS_TEX\n";
  if (v & kVariantShadow) defs += "#define USE_SHADOW\n";
  if (v & kVariantPoints) defs += "#define POINT_LIGHTS\n";
  if (v & kVariantFlat) defs += "#define FLAT\n";
  std::string vs = defs + kMeshVs, fs = defs + kMeshFs;
  MeshProgram& mp = meshPrograms_[v];
  mp.tried = true;
  mp.id = link(vs.c_str(), fs.c_str(), error);
  if (!mp.id) return false;
  auto u = [&](const char* n) { return glGetUniformLocation(mp.id, n); };
  mp.u = {u("uModel"),         u("uNormal"),    u("uViewProj"),   u("uLightViewProj"),
          u("uColor"),         u("uTex"),       u("uLightDir"),   u("uLightColor"),
          u("uAmbient"),       u("uShadowMap"), u("uPointCount"), u("uPointPos[0]"),
          u("uPointColor[0]"), u("uClip[0]"),   u("uTexST"),      u("uShadowDepth")};
  return true;
}

int GlRenderer::meshVariant(int v) {
  MeshProgram& mp = meshPrograms_[v];
  if (mp.id) return v;
  if (!mp.tried) {
    std::string error;
    if (compileMeshProgram(v, &error)) return v;
    Debug::LogWarning("renderer: mesh shader variant " + std::to_string(v) + ": " + error +
                      "; drawing those meshes plainly");
  }
  return 0;  // compiled at start, or the renderer would not exist
}

bool GlRenderer::init(std::string* error) {
  // The other variants are compiled when a draw first needs one: a scene uses a few of them, and each
  // costs start-up time and driver memory.
  if (!compileMeshProgram(0, error)) return false;
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string renderer = name ? name : "";
  cpuRaster_ =
      renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
  depthProgram_ = link((std::string("#version 330 core\n") + kMeshVs).c_str(), kDepthFs, error);
  if (!depthProgram_) return false;
  depthModel_ = glGetUniformLocation(depthProgram_, "uModel");
  depthViewProj_ = glGetUniformLocation(depthProgram_, "uViewProj");
  depthClip_ = glGetUniformLocation(depthProgram_, "uClip[0]");
  shadowProgram_ = link(kShadowVs, kShadowFs, error);
  spriteProgram_ = shadowProgram_ ? link(kSpriteVs, kSpriteFs, error) : 0;
  if (!spriteProgram_) return false;
  shadowMvp_ = glGetUniformLocation(shadowProgram_, "uMvp");
  shadowModel_ = glGetUniformLocation(shadowProgram_, "uModel");
  shadowClip_ = glGetUniformLocation(shadowProgram_, "uClip[0]");
  spriteMatrix_ = glGetUniformLocation(spriteProgram_, "uMatrix");
  spriteModeLoc_ = glGetUniformLocation(spriteProgram_, "uMode");
  spriteTexLoc_ = glGetUniformLocation(spriteProgram_, "uTex");

  for (size_t i = 0; i < meshes_.size(); ++i) {
    const bool rounded = i >= kPrimitiveCount;
    const int kind = rounded ? static_cast<int>(PrimitiveMesh::Sphere) +
                                   static_cast<int>(i - kPrimitiveCount) % kRoundedCount
                             : static_cast<int>(i);
    const int detail = rounded ? 1 + static_cast<int>(i - kPrimitiveCount) / kRoundedCount : 0;
    MeshData data = buildPrimitive(static_cast<PrimitiveMesh>(kind), detail);
    GpuMesh& m = meshes_[i];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(24));
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
    m.indexCount = static_cast<int>(data.indices.size());
    m.boundsMin = data.boundsMin;
    m.boundsMax = data.boundsMax;
  }

  glGenVertexArrays(1, &spriteVao_);
  glBindVertexArray(spriteVao_);
  glGenBuffers(1, &spriteVbo_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(0));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(12));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(20));
  for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  whiteTex_ = makeTexture(1, 1, GL_RGBA, white, false, false);
  // A soft round dot for particles.
  constexpr int kDot = 32;
  std::vector<uint8_t> dot(kDot * kDot * 4);
  for (int y = 0; y < kDot; ++y)
    for (int x = 0; x < kDot; ++x) {
      float dx = (static_cast<float>(x) + 0.5f) / kDot * 2 - 1,
            dy = (static_cast<float>(y) + 0.5f) / kDot * 2 - 1;
      float a = Mathf::Clamp01(1 - std::sqrt(dx * dx + dy * dy));
      uint8_t* p = &dot[static_cast<size_t>((y * kDot + x) * 4)];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(std::sqrt(a) * 255);
    }
  particleTex_ = makeTexture(kDot, kDot, GL_RGBA, dot.data(), true, false);

  glGenTextures(1, &shadowTex_);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
               GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Debug::LogWarning("renderer: no shadow map on this GL driver; drawing without shadows");
    shadowsOn_ = false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

GlRenderer::~GlRenderer() {
  dropShadowFence();
  for (auto& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  glDeleteVertexArrays(1, &spriteVao_);
  glDeleteBuffers(1, &spriteVbo_);
  for (auto& [id, up] : textures_) {
    if (auto t = up.owner.lock()) t->backendId = 0;
    glDeleteTextures(1, &id);
  }
  for (FontAtlas* a : fonts_.atlases()) glDeleteTextures(1, &a->textureId);
  glDeleteTextures(1, &whiteTex_);
  glDeleteTextures(1, &particleTex_);
  glDeleteTextures(1, &shadowTex_);
  glDeleteFramebuffers(1, &shadowFbo_);
  for (auto& mp : meshPrograms_) glDeleteProgram(mp.id);
  glDeleteProgram(shadowProgram_);
  glDeleteProgram(depthProgram_);
  glDeleteProgram(spriteProgram_);
}

// ---- textures ----------------------------------------------------------------

uint32_t GlRenderer::textureFor(const std::shared_ptr<Texture>& tex) {
  if (!tex) return 0;
  auto it = tex->backendId ? textures_.find(tex->backendId) : textures_.end();
  if (it != textures_.end() && it->second.owner.lock() == tex && it->second.version == tex->version)
    return tex->backendId;
  // Headless loading kept only the size: decode the file now that it is shown.
  if (tex->rgba.empty() && !tex->path.empty()) {
    std::string error;
    if (!loadTextureFile(*tex, &error)) {
      Debug::LogWarning("texture \"" + tex->name + "\": " + error);
      tex->path.clear();  // one warning, not one per frame
    }
  }
  if (tex->rgba.size() != static_cast<size_t>(tex->width) * static_cast<size_t>(tex->height) * 4 ||
      tex->width <= 0)
    return 0;
  if (it != textures_.end() && it->second.owner.lock() == tex) {
    glDeleteTextures(1, &tex->backendId);
    textures_.erase(it);
  }
  uint32_t id = makeTexture(tex->width, tex->height, GL_RGBA, tex->rgba.data(), true, true);
  tex->backendId = id;
  textures_[id] = {tex, tex->version};
  // The driver keeps its own copy; a picture from a file is decoded again should a renderer ever need
  // it, so keeping ours would only double the memory. Pictures made in code keep their pixels.
  if (!tex->path.empty()) std::vector<uint8_t>().swap(tex->rgba);
  return id;
}

void GlRenderer::sweepTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      glDeleteTextures(1, &it->first);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

uint32_t GlRenderer::atlasTexture(FontAtlas& atlas) {
  if (!atlas.textureId)
    atlas.textureId = makeTexture(atlas.width(), atlas.height(), GL_RED, atlas.pixels().data(), true, false);
  return atlas.textureId;
}

// ---- cameras and meshes ------------------------------------------------------

void GlRenderer::renderScene(int width, int height) {
  stats_ = {};
  sweepTextures();  // a few dozen entries; a scene load's released pictures leave before the next uploads
  for (ParticleSystem* p : ParticleSystem::all()) p->simulate(Time::deltaTime());

  std::vector<Camera*> cams = Camera::allCameras();
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  collectDrawItems();
  shadowReady_ = false;
  dropShadowFence();  // a frame with no opaque pass never looked at the last one
  if (Camera* main = Camera::main(); main && shadowsOn_) renderShadowMap(*main);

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
  for (Camera* c : cams) drawCamera(*c, width, height);

  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_CULL_FACE);
  glViewport(0, 0, width, height);
  drawScreenOverlays(width, height);
}

void GlRenderer::collectDrawItems() {
  items_.clear();
  for (MeshRenderer* r : MeshRenderer::all()) {
    if (!r->enabled()) continue;
    const Transform* t = r->transform();
    Vector3 scale = lossyScaleOf(t);
    DrawItem it{r,
                Mat4::trs(t->position(), t->rotation(), scale),
                {},
                {},
                static_cast<int>(r->primitive()),
                static_cast<int>(r->primitive()),
                0.5f * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}),
                0,
                scale.x * scale.y * scale.z < 0,
                0,
                false,
                false,
                false,
                {}};
    it.normal = it.model.normalMatrix();
    it.bounds = Bounds::transformed(it.model, meshes_[it.mesh].boundsMin, meshes_[it.mesh].boundsMax);
    items_.push_back(it);
  }
  // Textures after the poses: an upload may not move the list under us, and each is looked up once.
  for (DrawItem& it : items_) it.texture = textureFor(it.renderer->material.mainTexture);
}

void GlRenderer::setFrontFace(bool mirrored) {
  if (mirrored == frontMirrored_) return;
  glFrontFace(mirrored ? GL_CW : GL_CCW);
  frontMirrored_ = mirrored;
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
  const Mat4 viewProj = cameraMatrix(cam, static_cast<float>(w) / static_cast<float>(h), cam.farClipPlane);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Pixels a metre covers: at 1 m from a perspective camera's eye, anywhere in an orthographic view.
  const float halfHeight = 0.5f * static_cast<float>(h);
  const float perMetre = cam.orthographic ? halfHeight / std::max(cam.orthographicSize, 1e-6f)
                                          : halfHeight / std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad);
  const Viewer viewer{t->position(), t->forward(), cam.orthographic};
  drawMeshes(viewProj, viewer, false, perMetre);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  drawMeshes(viewProj, viewer, true, perMetre);
  setFrontFace(false);
  glDisable(GL_CULL_FACE);  // billboards and 3D text face either way
  drawParticles(cam, viewProj);
  drawTextMeshes(viewProj);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

Mat4 GlRenderer::cameraMatrix(const Camera& cam, float aspect, float farthest) {
  const float n = std::max(cam.nearClipPlane, 0.001f);
  const float f = std::max(std::min(cam.farClipPlane, farthest), n + 0.01f);
  const Mat4 proj = cam.orthographic
                        ? Mat4::ortho(-cam.orthographicSize * aspect, cam.orthographicSize * aspect,
                                      -cam.orthographicSize, cam.orthographicSize, n, f)
                        : Mat4::perspective(cam.fieldOfView, aspect, n, f);
  return proj * Mat4::view(cam.transform()->position(), cam.transform()->rotation());
}

void GlRenderer::drawMeshes(const Mat4& viewProj, const Viewer& viewer, bool transparentPass,
                            float pixelsPerMetre) {
  const Vector3 eye = viewer.at;
  const bool perspective = !viewer.orthographic;
  Frustum view = Frustum::fromMatrix(viewProj);
  pass_.clear();
  for (DrawItem& it : items_) {
    const Color& c = it.renderer->material.color;
    if ((c.a < 0.999f) != transparentPass || c.a <= 0) continue;
    if (!view.intersects(it.bounds)) {
      ++stats_.culledMeshes;
      continue;
    }
    // Opaque: nearest first, so the depth test rejects hidden pixels before they are shaded.
    // Transparent: farthest first by position, for blending.
    const float nearestSqr = it.bounds.sqrDistanceTo(eye);
    it.sortKey = transparentPass ? (it.renderer->transform()->position() - eye).sqrMagnitude() : nearestSqr;
    // A rounded primitive a few pixels across is drawn from fewer triangles; its nearest point sets the size.
    const float nearest = std::sqrt(nearestSqr);
    const float pixels = perspective ? (nearest > 0 ? it.radius * pixelsPerMetre / nearest : 1e30f)
                                     : it.radius * pixelsPerMetre;
    it.drawMesh = detailOn_ ? detailMesh(it.mesh, pixels) : it.mesh;
    stats_.coarseMeshes += it.drawMesh != it.mesh;
    it.occluder = !transparentPass && pixels >= kOccluderPixels;
    pass_.push_back(&it);
  }
  if (pass_.empty()) return;
  if (transparentPass)
    std::stable_sort(pass_.begin(), pass_.end(),
                     [](const DrawItem* a, const DrawItem* b) { return a->sortKey > b->sortKey; });
  else
    std::stable_sort(pass_.begin(), pass_.end(),
                     [](const DrawItem* a, const DrawItem* b) { return a->sortKey < b->sortKey; });
  // Only a mesh that may hide part of one shaded before it gains from laying its depth first; the nearest
  // never does, and nor, mostly, does one sorted behind all before it (the sky behind the ground).
  for (size_t i = 0; i < pass_.size(); ++i) {
    DrawItem& it = *pass_[i];
    if (!it.occluder) continue;
    const auto before = pass_.begin() + static_cast<std::ptrdiff_t>(i);
    it.occluder = std::any_of(pass_.begin(), before,
                              [&](const DrawItem* b) { return mayHide(it.bounds, b->bounds, viewer); });
  }

  // The first enabled directional light lights the scene; without one, a soft light from the upper left.
  Vector3 dir = Vector3{0.4f, -0.8f, 0.45f}.normalized();
  Color lc{0.75f, 0.75f, 0.72f, 1};
  float pointPos[16] = {}, pointColor[12] = {};
  int points = 0;
  bool haveDir = false;
  for (Light* l : Light::allLights()) {
    Color c{l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
    if (l->kind() == LightType::Directional && !haveDir) {
      haveDir = true;
      dir = l->transform()->forward();
      lc = c;
    } else if (l->kind() == LightType::Point && points < 4) {
      Vector3 p = l->transform()->position();
      float* pp = &pointPos[points * 4];
      pp[0] = p.x, pp[1] = p.y, pp[2] = p.z, pp[3] = std::max(l->range, 0.01f);
      float* pc = &pointColor[points * 3];
      pc[0] = c.r, pc[1] = c.g, pc[2] = c.b;
      ++points;
    }
  }
  Color amb = Light::ambientLight();
  // Each variant gets the pass's shared uniforms the first time a draw uses it.
  unsigned prepared = 0;
  int current = -1;
  auto use = [&](int v) {
    if (v == current) return;
    current = v;
    const MeshUniforms& u = meshPrograms_[v].u;
    glUseProgram(meshPrograms_[v].id);
    if (prepared & (1u << v)) return;
    prepared |= 1u << v;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, viewProj.m);
    glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, lightViewProj_.m);
    glUniform2f(u.shadowDepth, shadowDepthFirst_, 1.0f / kShadowSlices);
    glUniform3f(u.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(u.lightColor, lc.r, lc.g, lc.b);
    glUniform3f(u.ambient, amb.r, amb.g, amb.b);
    glUniform1i(u.pointCount, points);
    glUniform4fv(u.pointPos, 4, pointPos);
    glUniform3fv(u.pointColor, 4, pointColor);
    glUniform1i(u.tex, 0);
    glUniform1i(u.shadowMap, 1);
  };
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glActiveTexture(GL_TEXTURE0);

  int boundMesh = -1;
  // Opaque meshes lay down their depth first, so each pixel is shaded once, by the surface that shows:
  // a software driver pays for every shaded pixel, and large layers overlap (ground under ground). A mesh
  // left out of the pre-pass (small on screen, or hiding none shaded before it) writes its depth as it
  // shades: the picture is the same, what it hides of a mesh shaded before it is shaded twice, and it saves
  // a draw.
  const bool prepass = !transparentPass;
  auto inPrepass = [&](size_t i) { return prepass && pass_[i]->occluder; };
  // A receiver whose shadows fall on a small part of it is drawn in parts, cut by planes square to one
  // axis: the part shadows may reach with the lookup, the rest without. A software driver pays the lookup
  // on every pixel of a draw that has it, whatever a branch around it says (a band test in the shader
  // saved nothing). Both passes draw the same parts, so each part's pixels get the same depths in both.
  // The planes are set on every draw, wide open when not cutting: left unset, the driver clips against
  // zero planes even with clipping off.
  splits_.assign(pass_.size(), Split{});
  for (size_t i = 0; prepass && shadowReady_ && shadowPlanOn_ && i < pass_.size(); ++i)
    if (pass_[i]->shadowed && pass_[i]->banded) splits_[i] = splitByBand(*pass_[i]);
  static constexpr float kKeepAll[8] = {0, 0, 0, 1, 0, 0, 0, 1};
  auto clipTo = [&](int location, const Part* part) {
    glUniform4fv(location, 2, part ? part->planes : kKeepAll);
  };
  if (prepass) {
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glUseProgram(depthProgram_);
    glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, viewProj.m);
    size_t last = 0;
    for (size_t i = 0; i < pass_.size(); ++i)
      if (inPrepass(i)) last = i;
    for (size_t i = 0; i < pass_.size(); ++i) {
      const DrawItem* it = pass_[i];
      if (!inPrepass(i)) continue;
      ++stats_.occluders;
      if (shadowDone_) startAfterShadowMap(i == last);
      if (it->drawMesh != boundMesh) glBindVertexArray(meshes_[it->drawMesh].vao), boundMesh = it->drawMesh;
      setFrontFace(it->mirrored);
      glUniformMatrix4fv(depthModel_, 1, GL_FALSE, it->model.m);
      const Split& sp = splits_[i];
      if (sp.count) glEnable(GL_CLIP_DISTANCE0), glEnable(GL_CLIP_DISTANCE1);
      for (int k = 0; k < std::max(1, sp.count); ++k) {
        clipTo(depthClip_, sp.count ? &sp.parts[k] : nullptr);
        glDrawElements(GL_TRIANGLES, meshes_[it->drawMesh].indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
      }
      if (sp.count) glDisable(GL_CLIP_DISTANCE0), glDisable(GL_CLIP_DISTANCE1);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
  }
  uint32_t boundTex = ~0u;
  bool depthWrites = false;  // in the shaded opaque pass, only meshes the pre-pass left out write depth
  auto drawAs = [&](const DrawItem* it, int variant) {
    use(variant);
    const MeshUniforms& u = meshPrograms_[variant].u;
    const Material& m = it->renderer->material;
    const Color c = m.color;
    glUniformMatrix4fv(u.model, 1, GL_FALSE, it->model.m);
    glUniformMatrix4fv(u.normal, 1, GL_FALSE, it->normal.m);
    glUniform4f(u.color, c.r, c.g, c.b, c.a);
    glUniform4f(u.texST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                m.mainTextureOffset.y);
    glDrawElements(GL_TRIANGLES, meshes_[it->drawMesh].indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
  };
  for (size_t i = 0; i < pass_.size(); ++i) {
    const DrawItem* it = pass_[i];
    if (prepass && inPrepass(i) == depthWrites) {
      depthWrites = !depthWrites;
      glDepthMask(depthWrites ? GL_TRUE : GL_FALSE);
    }
    const bool lookup = shadowReady_ && it->shadowed;
    const int plain = (it->texture ? kVariantTexture : 0) | (points > 0 ? kVariantPoints : 0) |
                      (isFlatFaced(it->mesh) ? kVariantFlat : 0);
    if (it->drawMesh != boundMesh) glBindVertexArray(meshes_[it->drawMesh].vao), boundMesh = it->drawMesh;
    if (it->texture && it->texture != boundTex)
      glBindTexture(GL_TEXTURE_2D, it->texture), boundTex = it->texture;
    setFrontFace(it->mirrored);
    ++stats_.meshes;
    if (lookup) ++stats_.shadowLookups;
    const Split& sp = splits_[i];
    if (!sp.count) {
      const int variant = meshVariant(plain | (lookup ? kVariantShadow : 0));
      use(variant);
      clipTo(meshPrograms_[variant].u.clip, nullptr);
      drawAs(it, variant);
      continue;
    }
    ++stats_.shadowBands;
    glEnable(GL_CLIP_DISTANCE0), glEnable(GL_CLIP_DISTANCE1);
    for (int k = 0; k < sp.count; ++k) {
      const int variant = meshVariant(plain | (sp.parts[k].shadow ? kVariantShadow : 0));
      use(variant);
      clipTo(meshPrograms_[variant].u.clip, &sp.parts[k]);
      drawAs(it, variant);
    }
    glDisable(GL_CLIP_DISTANCE0), glDisable(GL_CLIP_DISTANCE1);
  }
  if (prepass) glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// ---- shadows -----------------------------------------------------------------

void GlRenderer::renderShadowMap(const Camera& cam) {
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
  float texel = side / static_cast<float>(shadowSize_);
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
  shadowViews_.clear();
  for (Camera* c : Camera::allCameras()) {
    float reach = 0;
    for (Vector3 p : corners) reach = std::max(reach, (p - c->transform()->position()).magnitude());
    shadowViews_.push_back(Frustum::fromMatrix(cameraMatrix(*c, c->aspect(), reach)));
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, shadowSize_, shadowSize_);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  // Each frame's casters go into a slice of the depth range nearer the light than the slices of the frames
  // before, so what those left reads as farther than any of this frame's casters, and as lit to its
  // lookups: the map is cleared only when the slices run out. A software driver pays for a clear in every
  // texel, and a level's casters cover about a fifth of the map.
  const float slice = 1.0f / kShadowSlices;
  if (shadowSlice_ == 0) glClear(GL_DEPTH_BUFFER_BIT);
  shadowDepthFirst_ = 1.0f - static_cast<float>(shadowSlice_ + 1) * slice;
  shadowSlice_ = (shadowSlice_ + 1) % kShadowSlices;
  glDepthRange(shadowDepthFirst_, shadowDepthFirst_ + slice);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2, 4 * slice);  // the same depths apart as over the whole range
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glUseProgram(shadowProgram_);
  // The map's 2 × 2 filter reads a texel beyond a caster's edge, and rasterising may widen it by one more.
  const Vector3 lightDir = sun->transform()->forward();
  const float margin = 3 * texel;
  planShadows(volume, lightDir, margin);
  int bound = -1;
  static constexpr float kKeepAll[8] = {0, 0, 0, 1, 0, 0, 0, 1};
  for (size_t i = 0; i < shadowItems_.size(); ++i) {
    const ShadowRole& role = shadowRoles_[i];
    const DrawItem& it = *shadowItems_[i];
    if (!shadowMeshes_[i].caster) continue;
    if (!role.cast) {
      ++stats_.idleCasters;
      continue;
    }
    // Only the part whose shadow may fall on something seen: ground lying beside and under ground would
    // otherwise fill the whole map, for the sliver of shadow at its edge.
    std::optional<AxisCut> cut = shadowPlanOn_ ? cutAcross(it.bounds, role.castPart, 0.6f) : std::nullopt;
    float planes[8];
    std::copy(kKeepAll, kKeepAll + 8, planes);
    if (cut) {
      planes[cut->axis] = 1, planes[3] = -cut->lo;      // x_axis ≥ lo
      planes[4 + cut->axis] = -1, planes[7] = cut->hi;  // x_axis ≤ hi
      glEnable(GL_CLIP_DISTANCE0), glEnable(GL_CLIP_DISTANCE1);
      ++stats_.cutCasters;
    }
    Mat4 mvp = lightViewProj_ * it.model;
    const int mesh = detailOn_ ? detailMesh(it.mesh, it.radius / texel) : it.mesh;
    if (mesh != bound) glBindVertexArray(meshes_[mesh].vao), bound = mesh;
    setFrontFace(it.mirrored);
    glUniformMatrix4fv(shadowMvp_, 1, GL_FALSE, mvp.m);
    glUniformMatrix4fv(shadowModel_, 1, GL_FALSE, it.model.m);
    glUniform4fv(shadowClip_, 2, planes);
    glDrawElements(GL_TRIANGLES, meshes_[mesh].indexCount, GL_UNSIGNED_INT, nullptr);
    if (cut) glDisable(GL_CLIP_DISTANCE0), glDisable(GL_CLIP_DISTANCE1);
    ++stats_.drawCalls;
    ++stats_.shadowCasters;
  }
  setFrontFace(false);
  glDisable(GL_CULL_FACE);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthRange(0, 1);
  glBindVertexArray(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  shadowDone_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  shadowReady_ = true;
}

void GlRenderer::planShadows(const Frustum& volume, Vector3 lightDir, float margin) {
  // Meshes outside the map's volume neither cast into it nor read it.
  shadowItems_.clear();
  shadowMeshes_.clear();
  for (DrawItem& it : items_) {
    it.shadowed = it.banded = false;
    MeshRenderer* r = it.renderer;
    const bool caster = r->castShadows && r->material.color.a >= 0.5f;
    const bool opaque = r->material.color.a >= 0.999f;
    if (!caster && !r->receiveShadows && !opaque) continue;
    if (!volume.intersects(it.bounds)) {
      if (caster) ++stats_.culledCasters;
      continue;
    }
    ShadowMesh m;
    m.bounds = it.bounds;
    m.caster = caster;
    m.receiver = r->receiveShadows;
    m.flat = isFlatFaced(it.mesh);
    m.square = m.flat;
    for (int col = 0; col < 3 && m.square; ++col) {
      int axes = 0;
      for (int row = 0; row < 3; ++row) axes += std::fabs(it.model.at(row, col)) > 1e-5f;
      m.square = axes == 1;
    }
    m.solid = shadowPlanOn_ && opaque && m.square && it.mesh == static_cast<int>(PrimitiveMesh::Box) &&
              std::none_of(Camera::allCameras().begin(), Camera::allCameras().end(), [&](const Camera* c) {
                return it.bounds.sqrDistanceTo(c->transform()->position()) <= 0;
              });
    shadowItems_.push_back(&it);
    shadowMeshes_.push_back(m);
  }
  if (shadowPlanOn_) {
    engine::planShadows(shadowMeshes_, lightDir, margin, shadowViews_, shadowRoles_);
  } else {
    // The reference: every caster drawn whole, every receiver reading the map wherever it is lit.
    shadowRoles_.assign(shadowMeshes_.size(), ShadowRole{});
    for (size_t i = 0; i < shadowMeshes_.size(); ++i) {
      shadowRoles_[i].cast = shadowMeshes_[i].caster;
      shadowRoles_[i].castPart = shadowMeshes_[i].bounds;
      shadowRoles_[i].shadowed = shadowMeshes_[i].receiver;
    }
  }
  for (size_t i = 0; i < shadowItems_.size(); ++i) {
    DrawItem& it = *shadowItems_[i];
    it.shadowed = shadowRoles_[i].shadowed;
    it.banded = shadowRoles_[i].banded;
    it.shadowBand = shadowRoles_[i].band;
  }
}

GlRenderer::Split GlRenderer::splitByBand(const DrawItem& r) {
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
    for (int k = 0; k < 2; ++k)
      p.planes[k * 4 + 0] = p.planes[k * 4 + 1] = p.planes[k * 4 + 2] = 0, p.planes[k * 4 + 3] = 1;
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

void GlRenderer::dropShadowFence() {
  if (shadowDone_) glDeleteSync(static_cast<GLsync>(shadowDone_));
  shadowDone_ = nullptr;
}

// llvmpipe waits for all it has been given, the depth pass too, the first time a draw reads a texture an
// unretired batch of its drew into, and a batch is retired only when a later one starts after it is done.
// So once the map is done, what was drawn so far is sent off and the rest of the depth pass starts a new
// batch, which retires the map's: the lookups then wait for nothing, and the depth pass is rasterised
// while the shaded pass is prepared. The last depth draw waits for the map if the driver rasterises on
// this machine (where the driver would otherwise wait for more); a GPU's may run a frame behind, so there
// it is only polled.
void GlRenderer::startAfterShadowMap(bool last) {
  const auto done = static_cast<GLsync>(shadowDone_);
  const bool wait = last && cpuRaster_;
  if (glClientWaitSync(done, 0, wait ? 1'000'000'000ull : 0) == GL_TIMEOUT_EXPIRED && !last) return;
  dropShadowFence();
  glFlush();
}

int GlRenderer::detailMesh(int mesh, float radiusPixels) {
  const int rounded = mesh - static_cast<int>(PrimitiveMesh::Sphere);
  if (rounded < 0 || rounded >= kRoundedCount) return mesh;
  const int detail = primitiveDetailFor(radiusPixels);
  return detail == 0 ? mesh : kPrimitiveCount + (detail - 1) * kRoundedCount + rounded;
}

bool GlRenderer::isFlatFaced(int mesh) {
  const auto kind = static_cast<PrimitiveMesh>(mesh);
  return kind == PrimitiveMesh::Box || kind == PrimitiveMesh::Plane || kind == PrimitiveMesh::Quad;
}

// ---- particles and 3D text ---------------------------------------------------

void GlRenderer::drawParticles(const Camera& cam, const Mat4& viewProj) {
  if (ParticleSystem::all().empty()) return;
  Quaternion rot = cam.transform()->rotation();
  Vector3 right = rot * Vector3::right(), up = rot * Vector3::up();
  spriteBegin(viewProj);
  for (ParticleSystem* ps : ParticleSystem::all()) {
    for (const Particle& p : ps->particles()) {
      float life = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1;
      Color c = ps->startColor;
      c.a *= 1 - life;
      float h = ps->startSize * 0.5f;
      Vector3 corners[4] = {p.position - right * h - up * h, p.position + right * h - up * h,
                            p.position + right * h + up * h, p.position - right * h + up * h};
      spriteQuad(particleTex_, SpriteMode::Picture, corners, kFullUv, c);
    }
  }
  spriteFlush();
}

void GlRenderer::drawTextMeshes(const Mat4& viewProj) {
  if (TextMesh::all().empty()) return;
  spriteBegin(viewProj);
  std::vector<GlyphQuad> quads;
  for (TextMesh* tm : TextMesh::all()) {
    if (tm->text.empty() || tm->color.a <= 0) continue;
    FontAtlas* atlas = fonts_.get(tm->font ? tm->font->path : std::filesystem::path(), 48);
    if (!atlas) continue;
    uint32_t tex = atlasTexture(*atlas);
    float k = tm->lineHeight() / atlas->lineHeight();  // metres per atlas pixel
    TextAnchor a = tm->anchorKind();
    int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
    auto lines = splitLines(tm->text);
    float blockH = atlas->lineHeight() * static_cast<float>(lines.size());
    float top = row == 0 ? 0 : row == 1 ? -blockH / 2 : -blockH;  // pixels, y down from the anchor
    const Transform* t = tm->transform();
    Mat4 model = Mat4::trs(t->position(), t->rotation(), lossyScaleOf(t));
    for (size_t i = 0; i < lines.size(); ++i) {
      float w = atlas->lineWidth(lines[i]);
      float x = col == 0 ? 0 : col == 1 ? -w / 2 : -w;
      quads.clear();
      atlas->layoutLine(lines[i], x, top + atlas->ascent() + atlas->lineHeight() * static_cast<float>(i),
                        quads);
      for (const GlyphQuad& q : quads) {
        // Atlas pixels (y down) → the object's plane (y up), scaled to metres.
        Vector3 c[4] = {
            model.transformPoint({q.x0 * k, -q.y1 * k, 0}), model.transformPoint({q.x1 * k, -q.y1 * k, 0}),
            model.transformPoint({q.x1 * k, -q.y0 * k, 0}), model.transformPoint({q.x0 * k, -q.y0 * k, 0})};
        float uv[4] = {q.u0, q.v1, q.u1, q.v0};
        spriteQuad(tex, SpriteMode::Glyphs, c, uv, tm->color);
      }
    }
  }
  spriteFlush();
}

// ---- screen overlays ---------------------------------------------------------

void GlRenderer::drawScreenOverlays(int width, int height) {
  auto images = ScreenImage::ActiveSorted();
  auto texts = ScreenText::ActiveSorted();
  if (images.empty() && texts.empty()) return;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Pixels with the origin top left, y down, in screen units (scaled when the framebuffer differs).
  float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  (void)width, (void)height;
  spriteBegin(Mat4::ortho(0, sw, sh, 0, -1, 1));
  // Images and texts interleave by depth, back to front.
  size_t i = 0, j = 0;
  while (i < images.size() || j < texts.size()) {
    bool image = j >= texts.size() || (i < images.size() && images[i]->depth() <= texts[j]->depth());
    if (image) {
      ScreenImage* img = images[i++];
      Color col = img->drawColor();
      Rect r = img->screenRect();
      // Hidden or wholly off screen: nothing to blend.
      if (col.a <= 0 || r.xMax() <= 0 || r.yMax() <= 0 || r.xMin() >= sw || r.yMin() >= sh) continue;
      uint32_t tex = textureFor(img->texture);
      if (!tex) continue;
      Rect top{r.xMin(), sh - r.yMax(), std::fabs(r.width), std::fabs(r.height)};
      // Textures are stored top row first; a negative inset size mirrors the picture.
      float uv[4] = {r.width < 0 ? 1.f : 0.f, r.height < 0 ? 1.f : 0.f, r.width < 0 ? 0.f : 1.f,
                     r.height < 0 ? 0.f : 1.f};
      spriteRect(tex, SpriteMode::Picture, top, uv, col);
    } else {
      ScreenText* st = texts[j++];
      if (st->text.empty()) continue;
      FontAtlas* atlas = fonts_.get(st->font ? st->font->path : std::filesystem::path(),
                                    st->fontSize > 0 ? st->fontSize : 16);
      if (!atlas) continue;
      Vector2 p = st->screenPosition();
      spriteText(atlas, st->text, Rect{p.x, sh - p.y, 0, 0}, static_cast<int>(st->anchorValue()),
                 static_cast<int>(st->alignmentValue()), st->color);
    }
  }
  spriteFlush();
}

// ---- GUI ---------------------------------------------------------------------

void GlRenderer::renderGui(int width, int height, const std::vector<GuiDrawCommand>& list) {
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glViewport(0, 0, width, height);
  if (list.empty()) return;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  spriteBegin(Mat4::ortho(0, sw, sh, 0, -1, 1));
  for (const GuiDrawCommand& cmd : list) {
    if (uint32_t bg = textureFor(cmd.style.background))
      spriteRect(bg, SpriteMode::Picture, cmd.rect, kFullUv, Color::white());
    if (uint32_t img = textureFor(cmd.image))
      spriteRect(img, SpriteMode::Picture, cmd.rect, kFullUv, Color::white());
    if (cmd.text.empty()) continue;
    int size = cmd.style.fontSize > 0 ? cmd.style.fontSize : 16;
    FontAtlas* atlas = fonts_.get(cmd.style.font ? cmd.style.font->path : std::filesystem::path(), size);
    if (!atlas) continue;
    int a = static_cast<int>(cmd.style.alignment);
    spriteText(atlas, cmd.text, cmd.rect, a, a % 3, cmd.style.textColor);
  }
  spriteFlush();
}

// ---- sprite batch ------------------------------------------------------------

void GlRenderer::spriteBegin(const Mat4& transform) {
  spriteFlush();
  spriteTransform_ = transform;
}

void GlRenderer::spriteQuad(uint32_t tex, SpriteMode mode, const Vector3 c[4], const float uv[4], Color col) {
  if (tex != spriteTex_ || mode != spriteMode_) {
    spriteFlush();
    spriteTex_ = tex;
    spriteMode_ = mode;
  }
  // uv: u0, v0 at corner 0 (lower left on screen), u1, v1 at corner 2.
  SpriteVertex v[4] = {{c[0].x, c[0].y, c[0].z, uv[0], uv[1], col.r, col.g, col.b, col.a},
                       {c[1].x, c[1].y, c[1].z, uv[2], uv[1], col.r, col.g, col.b, col.a},
                       {c[2].x, c[2].y, c[2].z, uv[2], uv[3], col.r, col.g, col.b, col.a},
                       {c[3].x, c[3].y, c[3].z, uv[0], uv[3], col.r, col.g, col.b, col.a}};
  for (int i : {0, 1, 2, 0, 2, 3}) spriteVerts_.push_back(v[i]);
  ++stats_.quads;
}

void GlRenderer::spriteRect(uint32_t tex, SpriteMode mode, Rect r, const float uv[4], Color c) {
  // y grows downwards here; the texture's top row is v = 0 at the rectangle's top.
  Vector3 corners[4] = {
      {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x + r.width, r.y, 0}, {r.x, r.y, 0}};
  float flipped[4] = {uv[0], uv[3], uv[2], uv[1]};
  spriteQuad(tex, mode, corners, flipped, c);
}

void GlRenderer::spriteText(FontAtlas* atlas, std::string_view text, Rect box, int anchor, int alignment,
                            Color c) {
  uint32_t tex = atlasTexture(*atlas);
  auto lines = splitLines(text);
  std::vector<float> widths;
  float blockW = 0;
  for (auto l : lines) blockW = std::max(blockW, widths.emplace_back(atlas->lineWidth(l)));
  float blockH = atlas->lineHeight() * static_cast<float>(lines.size());
  int col = anchor % 3, row = anchor / 3;
  float left = box.x + (col == 0 ? 0 : col == 1 ? (box.width - blockW) / 2 : box.width - blockW);
  float top = box.y + (row == 0 ? 0 : row == 1 ? (box.height - blockH) / 2 : box.height - blockH);
  std::vector<GlyphQuad> quads;
  for (size_t i = 0; i < lines.size(); ++i) {
    float x = left + (alignment == 0 ? 0 : alignment == 1 ? (blockW - widths[i]) / 2 : blockW - widths[i]);
    quads.clear();
    atlas->layoutLine(lines[i], std::round(x),
                      std::round(top + atlas->ascent() + atlas->lineHeight() * static_cast<float>(i)), quads);
    for (const GlyphQuad& q : quads) {
      float uv[4] = {q.u0, q.v0, q.u1, q.v1};
      Vector3 corners[4] = {{q.x0, q.y1, 0}, {q.x1, q.y1, 0}, {q.x1, q.y0, 0}, {q.x0, q.y0, 0}};
      float quv[4] = {uv[0], uv[3], uv[2], uv[1]};
      spriteQuad(tex, SpriteMode::Glyphs, corners, quv, c);
    }
  }
}

void GlRenderer::spriteFlush() {
  if (spriteVerts_.empty()) return;
  glUseProgram(spriteProgram_);
  glUniformMatrix4fv(spriteMatrix_, 1, GL_FALSE, spriteTransform_.m);
  glUniform1i(spriteModeLoc_, static_cast<int>(spriteMode_));
  glUniform1i(spriteTexLoc_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, spriteTex_ ? spriteTex_ : whiteTex_);
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteVerts_.size() * sizeof(SpriteVertex)),
               spriteVerts_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(spriteVerts_.size()));
  glBindVertexArray(0);
  ++stats_.drawCalls;
  spriteVerts_.clear();
}

// ---- read-back ---------------------------------------------------------------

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
