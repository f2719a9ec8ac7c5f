// The sprite batch. One vertex buffer re-filled each flush (GL_STREAM_DRAW): a frame's quads are a few
// hundred, rewritten every frame.

#include "render/sprite_batch.h"

#include <algorithm>
#include <cmath>

#include "render/font_atlas.h"
#include "render/gl_api.h"
#include "render/pass_context.h"

namespace engine {

using namespace gl;

// Must run before the first quad, which counts into ctx_->stats. The attribute layout is recorded
// in the vertex array, so flush only has to bind that again.
void SpriteBatch::init(PassContext& ctx) {
  ctx_ = &ctx;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Offsets follow Vertex's nine floats: position at byte 0, uv at 12, colour at 20, stride 36.
  // Reordering Vertex means changing these too.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(20));
  for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  glBindVertexArray(0);
}

SpriteBatch::~SpriteBatch() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &vbo_);
}

void SpriteBatch::begin(const Mat4& transform) {
  // Pending vertices are still untransformed and flush uploads transform_, so they must go out
  // before it is replaced.
  flush();
  transform_ = transform;
}

void SpriteBatch::quad(uint32_t tex, Mode mode, const Vector3 c[4], const float uv[4], Color col) {
  // One draw has one texture and one mode, and flush reads both from the members, so it runs
  // before they change.
  if (tex != tex_ || mode != mode_) {
    flush();
    tex_ = tex;
    mode_ = mode;
  }
  Vertex v[4] = {{c[0].x, c[0].y, c[0].z, uv[0], uv[1], col.r, col.g, col.b, col.a},
                 {c[1].x, c[1].y, c[1].z, uv[2], uv[1], col.r, col.g, col.b, col.a},
                 {c[2].x, c[2].y, c[2].z, uv[2], uv[3], col.r, col.g, col.b, col.a},
                 {c[3].x, c[3].y, c[3].z, uv[0], uv[3], col.r, col.g, col.b, col.a}};
  // Two triangles sharing the diagonal 0–2, six vertices a quad, as there is no index buffer.
  for (int i : {0, 1, 2, 0, 2, 3}) verts_.push_back(v[i]);
  ++ctx_->stats.quads;
}

void SpriteBatch::rect(uint32_t tex, Mode mode, Rect r, const float uv[4], Color c) {
  // y grows downwards here; the texture's top row is v = 0 at the rectangle's top.
  Vector3 corners[4] = {
      {r.x, r.y + r.height, 0}, {r.x + r.width, r.y + r.height, 0}, {r.x + r.width, r.y, 0}, {r.x, r.y, 0}};
  // Corner 0 is the bottom left, so v is swapped: kFullUv becomes {0, 1, 1, 0}, giving v = 1 below
  // and 0 on top.
  float flipped[4] = {uv[0], uv[3], uv[2], uv[1]};
  quad(tex, mode, corners, flipped, c);
}

void SpriteBatch::text(const FontAtlas& atlas, uint32_t tex, std::string_view text, Rect box, int anchor,
                       int alignment, Color c) {
  auto lines = splitLines(text);
  std::vector<float> widths;
  float blockW = 0;
  for (auto l : lines) blockW = std::max(blockW, widths.emplace_back(atlas.lineWidth(l)));
  float blockH = atlas.lineHeight() * static_cast<float>(lines.size());
  // Anchor 5, for example, gives column 2 and row 1: right edge, centred vertically.
  int col = anchor % 3, row = anchor / 3;
  // A box of zero size works as a point: a block 80 wide in column 1 starts at box.x - 40.
  float left = box.x + (col == 0 ? 0 : col == 1 ? (box.width - blockW) / 2 : box.width - blockW);
  float top = box.y + (row == 0 ? 0 : row == 1 ? (box.height - blockH) / 2 : box.height - blockH);
  std::vector<GlyphQuad> quads;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Alignment moves a line within the block, not the box: 60 wide in a block of 100, centred, it
    // starts 20 in.
    float x = left + (alignment == 0 ? 0 : alignment == 1 ? (blockW - widths[i]) / 2 : blockW - widths[i]);
    quads.clear();
    atlas.layoutLine(lines[i], std::round(x),
                     std::round(top + atlas.ascent() + atlas.lineHeight() * static_cast<float>(i)), quads);
    for (const GlyphQuad& q : quads) {
      float uv[4] = {q.u0, q.v0, q.u1, q.v1};
      Vector3 corners[4] = {{q.x0, q.y1, 0}, {q.x1, q.y1, 0}, {q.x1, q.y0, 0}, {q.x0, q.y0, 0}};
      float quv[4] = {uv[0], uv[3], uv[2], uv[1]};
      quad(tex, Mode::Glyphs, corners, quv, c);
    }
  }
}

void SpriteBatch::flush() {
  // With nothing pending, ctx_ is not touched and no draw call is counted.
  if (verts_.empty()) return;
  const SpriteProgram& prog = ctx_->programs.sprite;
  glUseProgram(prog.id);
  glUniformMatrix4fv(prog.matrix, 1, GL_FALSE, transform_.m);
  glUniform1i(prog.mode, static_cast<int>(mode_));
  glUniform1i(prog.tex, 0);
  glActiveTexture(GL_TEXTURE0);
  // Texture 0 is replaced by the white one.
  glBindTexture(GL_TEXTURE_2D, tex_ ? tex_ : ctx_->textures.white());
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts_.size() * sizeof(Vertex)), verts_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts_.size()));
  glBindVertexArray(0);
  ++ctx_->stats.drawCalls;
  // Texture, mode and transform stay set, so later quads may continue with them.
  verts_.clear();
}

}  // namespace engine
