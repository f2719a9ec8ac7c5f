// Uploads and releases. A picture from a file is decoded again should a renderer ever need it, so once the
// driver holds its copy ours is dropped; pictures made in code keep their pixels.

#include "render/gpu_resources.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/debug.h"
#include "engine/mesh.h"
#include "engine/resource.h"
#include "render/gl_api.h"
#include "render/mip_chain.h"
#include "render/texture_decode.h"

namespace engine {

using namespace gl;

// Creates a texture the caller owns and leaves it bound to the active texture unit. GL_RED is
// stored as one channel and any other format as RGBA8. With mipmaps and GL_RGBA the pixels are
// also read here to build the smaller levels, so they must not be null.
uint32_t makeTexture(int w, int h, unsigned format, const void* pixels, bool smooth, bool mipmaps) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // Rows are tightly packed. With GL's default alignment of 4, a one-channel picture 5 pixels wide
  // would be read as if each row took 8 bytes, which skews it.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE,
               pixels);
  // With mipmaps this filter takes the nearest level and blends linearly within it, whatever
  // `smooth` says. `smooth` then affects only magnification.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  mipmaps ? GL_LINEAR_MIPMAP_NEAREST : (smooth ? GL_LINEAR : GL_NEAREST));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (mipmaps && format == GL_RGBA) {
    std::vector<uint8_t> level;
    const uint8_t* src = static_cast<const uint8_t*>(pixels);
    // The texture is complete for a mipmap filter only if every level down to 1 × 1 exists: an 8 ×
    // 2 picture needs 4 × 1, 2 × 1 and 1 × 1. A 1 × 1 picture skips the loop.
    for (int lv = 1; w > 1 || h > 1; ++lv) {
      int nw = 0, nh = 0;
      // From the second round on, src points into `level` itself. The call finishes its result
      // before the assignment replaces that buffer, and src is then pointed at the new one.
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

namespace {

// Fills `m` with new GL objects without freeing any it held, so it should be handed an empty or
// released mesh. The vertex array is left bound.
void upload(GpuMesh& m, const MeshData& data) {
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.ibo);
  // The vertex array records this binding, so it must be bound first. Drawing then needs only the
  // vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // The offsets 0, 12 and 24 assume that MeshVertex starts with three floats of position, three of
  // normal and two of uv, without padding. A change to that struct has to be repeated here.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(12));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(24));
  for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  m.indexCount = static_cast<int>(data.indices.size());
  m.boundsMin = data.boundsMin;
  m.boundsMax = data.boundsMax;
}

void release(GpuMesh& m) {
  glDeleteVertexArrays(1, &m.vao);
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  // The reset forgets the deleted names, so a later release cannot delete objects that GL has
  // since given the same names.
  m = {};
}

}  // namespace

// The slots hold every primitive at full detail first, then one group of kRoundedCount per reduced
// detail. With i = kPrimitiveCount + kRoundedCount + 1, kind is Sphere + 1 and detail is 2.
// detailMesh computes the same layout in reverse, so both must change together, and the rounded
// kinds must stay consecutive from Sphere.
void PrimitiveMeshes::init() {
  for (size_t i = 0; i < meshes_.size(); ++i) {
    const bool rounded = i >= kPrimitiveCount;
    const int kind = rounded ? static_cast<int>(PrimitiveMesh::Sphere) +
                                   static_cast<int>(i - kPrimitiveCount) % kRoundedCount
                             : static_cast<int>(i);
    const int detail = rounded ? 1 + static_cast<int>(i - kPrimitiveCount) / kRoundedCount : 0;
    MeshData data = buildPrimitive(static_cast<PrimitiveMesh>(kind), detail);
    GpuMesh& m = meshes_[i];
    upload(m, data);
  }
}

PrimitiveMeshes::~PrimitiveMeshes() {
  for (auto& m : meshes_) release(m);
  for (auto& c : custom_) release(c.gpu);
}

// Returns the index to draw `mesh` with, kCount plus its slot, uploading it on first use, or -1 if
// there is nothing to draw. The lookup goes by address, and the weak owner then confirms that the
// address still means the same mesh.
int PrimitiveMeshes::custom(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh) return -1;
  if (auto it = customAt_.find(mesh.get()); it != customAt_.end()) {
    Custom& c = custom_[static_cast<size_t>(it->second)];
    // A mesh found bad keeps its slot, so later calls return -1 without validating it or logging
    // again.
    if (c.owner.lock() == mesh) return c.bad ? -1 : kCount + it->second;
    // The address of a mesh since freed: the slot is stale.
    release(c.gpu);
    c = {};
    customAt_.erase(it);
  }
  // Takes the first slot without a key, or adds one at the end. Live meshes never move, so the
  // indices stored in customAt_ stay right.
  int slot = 0;
  while (slot < static_cast<int>(custom_.size()) && custom_[static_cast<size_t>(slot)].key) ++slot;
  if (slot == static_cast<int>(custom_.size())) custom_.emplace_back();
  Custom& c = custom_[static_cast<size_t>(slot)];
  c.owner = mesh;
  c.key = mesh.get();
  customAt_[mesh.get()] = slot;
  // A mesh that validates but has no triangles is marked bad without a log line.
  if (std::string err = mesh->validate(); !err.empty() || mesh->triangles.empty()) {
    if (!err.empty()) Debug::LogError("renderer: a mesh made in code is not drawn: " + err);
    c.bad = true;
    return -1;
  }
  MeshData data;
  data.vertices.reserve(mesh->vertices.size());
  // Normals and uvs are read at every vertex index, so both arrays must be at least as long as
  // `vertices`. That is why validation comes first.
  for (size_t i = 0; i < mesh->vertices.size(); ++i) {
    const Vector3 p = mesh->vertices[i], n = mesh->normals[i];
    data.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, mesh->uv[i].x, mesh->uv[i].y});
  }
  data.indices.assign(mesh->triangles.begin(), mesh->triangles.end());
  mesh->bounds(&data.boundsMin, &data.boundsMax);
  upload(c.gpu, data);
  return kCount + slot;
}

void PrimitiveMeshes::sweep() {
  for (auto& c : custom_)
    if (c.key && c.owner.expired()) {
      // The map entry goes first, because resetting the slot clears the key needed to find it. The
      // slot is emptied rather than removed, which keeps the other indices valid and lets custom()
      // reuse it.
      customAt_.erase(c.key);
      release(c.gpu);
      c = {};
    }
}

// Swaps a rounded primitive for its coarser copy, and returns any other index unchanged. For the
// second rounded kind at detail 2 the result is kPrimitiveCount + kRoundedCount + 1.
int PrimitiveMeshes::detailMesh(int mesh, float radiusPixels) {
  const int rounded = mesh - static_cast<int>(PrimitiveMesh::Sphere);
  if (rounded < 0 || rounded >= kRoundedCount) return mesh;
  const int detail = primitiveDetailFor(radiusPixels);
  return detail == 0 ? mesh : kPrimitiveCount + (detail - 1) * kRoundedCount + rounded;
}

bool PrimitiveMeshes::isFlatFaced(int mesh) {
  const auto kind = static_cast<PrimitiveMesh>(mesh);
  return kind == PrimitiveMesh::Box || kind == PrimitiveMesh::Plane || kind == PrimitiveMesh::Quad;
}

void TextureCache::init() {
  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = makeTexture(1, 1, GL_RGBA, white, false, false);
  constexpr int kDot = 32;
  std::vector<uint8_t> dot(kDot * kDot * 4);
  for (int y = 0; y < kDot; ++y)
    for (int x = 0; x < kDot; ++x) {
      // Samples at pixel centres, mapped to -1..1, so the dot is symmetric: x = 0 gives -0.96875
      // and x = 31 gives 0.96875.
      float dx = (static_cast<float>(x) + 0.5f) / kDot * 2 - 1,
            dy = (static_cast<float>(y) + 0.5f) / kDot * 2 - 1;
      // Falls from the centre to 0 at distance 1. The corners lie about 1.37 away, and the clamp
      // keeps the square root below from getting a negative number.
      float a = Mathf::Clamp01(1 - std::sqrt(dx * dx + dy * dy));
      uint8_t* p = &dot[static_cast<size_t>(y * kDot + x) * 4];
      p[0] = p[1] = p[2] = 255;
      // The square root widens the bright middle: a = 0.25 gives 127 rather than 63. The four
      // centre pixels reach 249.
      p[3] = static_cast<uint8_t>(std::sqrt(a) * 255);
    }
  dot_ = makeTexture(kDot, kDot, GL_RGBA, dot.data(), true, false);
  // While bound to a unit, a sampler overrides the texture's own settings, so one clamped texture
  // can also be drawn repeating. Its filter needs mipmaps: a texture larger than 1 × 1 without
  // them is incomplete when sampled through it.
  glGenSamplers(1, &repeat_);
  glSamplerParameteri(repeat_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glSamplerParameteri(repeat_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(repeat_, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(repeat_, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

TextureCache::~TextureCache() {
  for (auto& [id, up] : textures_) {
    // A Texture can outlive the cache, so its id is cleared lest it name a deleted GL texture.
    if (auto t = up.owner.lock()) t->backendId = 0;
    glDeleteTextures(1, &id);
  }
  for (FontAtlas* a : fonts_.atlases()) glDeleteTextures(1, &a->textureId);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &dot_);
  glDeleteSamplers(1, &repeat_);
}

// ---- textures ----------------------------------------------------------------

uint32_t TextureCache::textureFor(const std::shared_ptr<Texture>& tex) {
  if (!tex) return 0;
  // The id alone proves nothing, so the entry must also belong to this very object and carry its
  // current version before it is reused.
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
  // Guards the upload, which reads width × height × 4 bytes: a 2 × 2 picture needs exactly 16. A
  // failed decode that left no pixels ends here as well.
  if (tex->rgba.size() != static_cast<size_t>(tex->width) * static_cast<size_t>(tex->height) * 4 ||
      tex->width <= 0)
    return 0;
  // The outdated copy is dropped only once the new pixels have passed the size check. The entry is
  // erased too, as GL may hand out the same name again below.
  if (it != textures_.end() && it->second.owner.lock() == tex) {
    glDeleteTextures(1, &tex->backendId);
    textures_.erase(it);
  }
  uint32_t id = makeTexture(tex->width, tex->height, GL_RGBA, tex->rgba.data(), true, true);
  tex->backendId = id;
  textures_[id] = {tex, tex->version};
  // The driver keeps its own copy: keeping ours would only double the memory.
  if (!tex->path.empty()) std::vector<uint8_t>().swap(tex->rgba);
  return id;
}

void TextureCache::sweep() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired()) {
      // The name is read from the map key, so it must be deleted before the entry is erased.
      glDeleteTextures(1, &it->first);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Uploads the atlas once, as a single red channel, and returns the stored name while textureId is
// not 0.
uint32_t TextureCache::atlasTexture(FontAtlas& atlas) {
  if (!atlas.textureId)
    atlas.textureId = makeTexture(atlas.width(), atlas.height(), GL_RED, atlas.pixels().data(), true, false);
  return atlas.textureId;
}

// A mirroring transform reverses the winding of triangles, so clockwise ones become the front. GL
// is called only on a change, which works only if all front-face changes go through here.
void FrontFace::set(bool mirrored) {
  if (mirrored == mirrored_) return;
  glFrontFace(mirrored ? GL_CW : GL_CCW);
  mirrored_ = mirrored;
}

}  // namespace engine
