#pragma once
// Quads batched by texture and mode and drawn in one call each time either changes, or the transform does:
// particles and 3D text in a camera's view, screen images, texts and the GUI in screen pixels.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "render/mat4.h"

namespace engine {

class FontAtlas;
struct PassContext;

/// The whole picture: u0, v0, u1, v1.
inline constexpr float kFullUv[4] = {0, 0, 1, 1};

class SpriteBatch {
 public:
  /// How a quad's texture colours it: not at all, multiplied in, or as glyph coverage (red channel).
  enum class Mode { Solid = 0, Picture = 1, Glyphs = 2 };

  SpriteBatch() = default;
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;
  ~SpriteBatch();

  /// Makes the vertex buffer; draws with `ctx` (which must outlive the batch).
  void init(PassContext& ctx);
  /// Draws what is pending, then takes quads in `transform`'s space (to clip space).
  void begin(const Mat4& transform);
  /// A quad of corners 0–3 (corner 0 lower left on screen); uv: u0, v0 at corner 0, u1, v1 at corner 2.
  void quad(uint32_t tex, Mode mode, const Vector3 corners[4], const float uv[4], Color c);
  /// A rectangle in pixels, top left, y down; the texture's top row at its top.
  void rect(uint32_t tex, Mode mode, Rect r, const float uv[4], Color c);
  /// Lines of text laid out in `box` (pixels, y down) by anchor (0–8: row × 3 + column) and alignment
  /// (0–2), its glyphs from `atlas` whose texture is `tex`.
  void text(const FontAtlas& atlas, uint32_t tex, std::string_view text, Rect box, int anchor, int alignment,
            Color c);
  /// Draws what is pending.
  void flush();

 private:
  struct Vertex {
    float x, y, z, u, v, r, g, b, a;
  };
  PassContext* ctx_ = nullptr;
  uint32_t vao_ = 0, vbo_ = 0;
  std::vector<Vertex> verts_;
  uint32_t tex_ = 0;
  Mode mode_ = Mode::Solid;
  Mat4 transform_;
};

}  // namespace engine
