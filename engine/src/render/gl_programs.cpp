// Shader sources and their programs. The mesh shader's features are #defines rather than uniform branches:
// a software driver runs both sides of a branch on a uniform, so a feature a draw does not use must not be in
// its shader at all. The pre-pass reuses the mesh vertex shader (its positions are `invariant`), so the
// shaded pass's depth test meets exactly the depths laid down.

#include "render/gl_programs.h"

#include "engine/debug.h"
#include "render/gl_api.h"

namespace engine {

using namespace gl;

namespace {

// This text has no #version line because compileMesh and init put one in front, followed by any
// feature defines. Attribute locations 0, 1 and 2 must match the pointers set up when a mesh is
// uploaded. The v flip turns 0.25 into 0.75, and it comes after scale and offset so that those
// work with v up.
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

// The position goes straight through uMvp, while uModel serves only to find the world point that
// the clip planes are tested against. Both uniforms must therefore describe the same placement, or
// a caster would be cut in the wrong place.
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

// An empty main is enough, since the rasteriser writes depth by itself and no colour is wanted.
// The string carries its own #version line, so it can be linked as it stands by both depth-only
// programs.
const char* kShadowFs = R"(#version 330 core
void main() {})";

// The depth pre-pass: the mesh shader's own positions, nothing shaded.
const char* kDepthFs = kShadowFs;

// The colour is per vertex, so quads of different tints can share one draw call. Locations 0, 1
// and 2 mean position, uv and colour here, unlike the mesh shader, where location 1 is the normal.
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

// Returns a shader object the caller must delete, or 0 with *error filled in. *error is left alone
// on success, so one string can be passed through several calls and still hold the first failure.
uint32_t compile(GLenum kind, const char* src, std::string* error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    // The log is read before the shader is deleted, as it goes with the object. GL cuts a longer
    // log to fit and ends it with a zero.
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    *error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Builds a program from two complete sources and returns it, owned by the caller, or 0 with the
// compile or link log in *error. No shader or program object is left behind on any of the failure
// paths.
uint32_t link(const char* vs, const char* fs, std::string* error) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
  // The comma expression deletes the vertex shader that did compile and then returns 0.
  if (!f) return glDeleteShader(v), 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Deleting an attached shader only marks it. GL keeps it while the program holds it and frees it
  // with the program, so nothing else has to remember the two names.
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

}  // namespace

// `v` is both the set of feature bits and the index into mesh_, so it must lie in 0 to
// kMeshVariants - 1. For example, 5 is kVariantTexture | kVariantPoints: the sources get HAS_TEX
// and POINT_LIGHTS, and the result lands in mesh_[5].
bool GlPrograms::compileMesh(int v, std::string* error) {
  // GLSL wants #version ahead of everything but comments and white space, so the defines follow
  // it. Both stages get the same defines, because FLAT changes the outputs of one and the inputs
  // of the other.
  std::string defs = "#version 330 core\n";
  if (v & kVariantTexture) defs += "#define HAS_TEX\n";
  if (v & kVariantShadow) defs += "#define USE_SHADOW\n";
  if (v & kVariantPoints) defs += "#define POINT_LIGHTS\n";
  if (v & kVariantFlat) defs += "#define FLAT\n";
  std::string vs = defs + kMeshVs, fs = defs + kMeshFs;
  MeshProgram& mp = mesh_[v];
  // Set before linking, so that a failure counts as an attempt too and meshVariant does not
  // compile the variant again.
  mp.tried = true;
  mp.id = link(vs.c_str(), fs.c_str(), error);
  if (!mp.id) return false;
  // A uniform that the variant lacks, such as uTex without HAS_TEX, gives -1. GL silently ignores
  // values set at location -1, so draws can set uniforms without asking which variant is bound.
  auto u = [&](const char* n) { return glGetUniformLocation(mp.id, n); };
  // The values are matched to the members of MeshUniforms by position, so the two orders must
  // change together. A swap would still compile, since all are ints. Arrays are looked up by their
  // first element, from which glUniform4fv and glUniform3fv fill the rest.
  mp.u = {u("uModel"),         u("uNormal"),    u("uViewProj"),   u("uLightViewProj"),
          u("uColor"),         u("uTex"),       u("uLightDir"),   u("uLightColor"),
          u("uAmbient"),       u("uShadowMap"), u("uPointCount"), u("uPointPos[0]"),
          u("uPointColor[0]"), u("uClip[0]"),   u("uTexST"),      u("uShadowDepth")};
  return true;
}

// Returns the index to draw with, which may differ from the one asked for. The caller should pass
// the result to mesh(), since mesh(v) of a failed variant has id 0.
int GlPrograms::meshVariant(int v) {
  MeshProgram& mp = mesh_[v];
  if (mp.id) return v;
  if (!mp.tried) {
    std::string error;
    if (compileMesh(v, &error)) return v;
    Debug::LogWarning("renderer: mesh shader variant " + std::to_string(v) + ": " + error +
                      "; drawing those meshes plainly");
  }
  return 0;  // compiled at start, or the renderer would not exist
}

// Stops at the first failure. Programs made up to then stay in their members and are deleted by
// the destructor.
bool GlPrograms::init(std::string* error) {
  if (!compileMesh(0, error)) return false;
  // Built without defines, so the vertex shader computes gl_Position with the same expressions as
  // every mesh variant. `invariant` promises equal results only for matching computations, so a
  // define that altered the position would break the match in depth.
  depth.id = link((std::string("#version 330 core\n") + kMeshVs).c_str(), kDepthFs, error);
  if (!depth.id) return false;
  depth.model = glGetUniformLocation(depth.id, "uModel");
  depth.viewProj = glGetUniformLocation(depth.id, "uViewProj");
  depth.clip = glGetUniformLocation(depth.id, "uClip[0]");
  shadow.id = link(kShadowVs, kShadowFs, error);
  // If the shadow program failed, the sprite link is skipped and its id is 0. The single test
  // below then covers both programs, and *error still holds the shadow's message.
  sprite.id = shadow.id ? link(kSpriteVs, kSpriteFs, error) : 0;
  if (!sprite.id) return false;
  shadow.mvp = glGetUniformLocation(shadow.id, "uMvp");
  shadow.model = glGetUniformLocation(shadow.id, "uModel");
  shadow.clip = glGetUniformLocation(shadow.id, "uClip[0]");
  sprite.matrix = glGetUniformLocation(sprite.id, "uMatrix");
  sprite.mode = glGetUniformLocation(sprite.id, "uMode");
  sprite.tex = glGetUniformLocation(sprite.id, "uTex");
  return true;
}

// glDeleteProgram ignores 0, so variants never compiled need no test. The GL context must still be
// current here.
GlPrograms::~GlPrograms() {
  for (auto& mp : mesh_) glDeleteProgram(mp.id);
  glDeleteProgram(shadow.id);
  glDeleteProgram(depth.id);
  glDeleteProgram(sprite.id);
}

}  // namespace engine
