// The sprite passes. Particles and 3D texts are drawn in the camera's view with the depth test on and
// writes off, so meshes hide them and they hide nothing; screen images, texts and the GUI are drawn in
// screen units, scaled to the framebuffer when it differs for a moment during a resize.

#include "render/sprite_passes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/camera.h"
#include "engine/gui.h"
#include "engine/particle_system.h"
#include "engine/screen.h"
#include "engine/screen_image.h"
#include "engine/screen_text.h"
#include "engine/text_mesh.h"
#include "engine/transform.h"
#include "render/font_atlas.h"
#include "render/gl_api.h"
#include "render/pass_context.h"
#include "render/sprite_batch.h"

namespace engine {

using namespace gl;

void drawParticles(SpriteBatch& batch, PassContext& ctx, const Camera& cam, const Mat4& viewProj) {
  if (ParticleSystem::all().empty()) return;
  Quaternion rot = cam.transform()->rotation();
  Vector3 right = rot * Vector3::right(), up = rot * Vector3::up();
  batch.begin(viewProj);
  for (ParticleSystem* ps : ParticleSystem::all()) {
    for (const Particle& p : ps->particles()) {
      float life = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1;
      Color c = ps->startColor;
      c.a *= 1 - life;
      float h = ps->startSize * 0.5f;
      Vector3 corners[4] = {p.position - right * h - up * h, p.position + right * h - up * h,
                            p.position + right * h + up * h, p.position - right * h + up * h};
      batch.quad(ctx.textures.particleDot(), SpriteBatch::Mode::Picture, corners, kFullUv, c);
    }
  }
  batch.flush();
}

void drawTextMeshes(SpriteBatch& batch, PassContext& ctx, const Mat4& viewProj) {
  if (TextMesh::all().empty()) return;
  batch.begin(viewProj);
  std::vector<GlyphQuad> quads;
  for (TextMesh* tm : TextMesh::all()) {
    if (tm->text.empty() || tm->color.a <= 0) continue;
    FontAtlas* atlas = ctx.textures.font(tm->font ? tm->font->path : std::filesystem::path(), 48);
    if (!atlas) continue;
    uint32_t tex = ctx.textures.atlasTexture(*atlas);
    float k = tm->lineHeight() / atlas->lineHeight();  // metres per atlas pixel
    TextAnchor a = tm->anchorKind();
    int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
    auto lines = splitLines(tm->text);
    float blockH = atlas->lineHeight() * static_cast<float>(lines.size());
    float top = row == 0 ? 0 : row == 1 ? -blockH / 2 : -blockH;  // pixels, y down from the anchor
    const Transform* t = tm->transform();
    Mat4 model = Mat4::trs(t->position(), t->rotation(), t->lossyScale());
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
        batch.quad(tex, SpriteBatch::Mode::Glyphs, c, uv, tm->color);
      }
    }
  }
  batch.flush();
}

void drawScreenOverlays(SpriteBatch& batch, PassContext& ctx) {
  auto images = ScreenImage::ActiveSorted();
  auto texts = ScreenText::ActiveSorted();
  if (images.empty() && texts.empty()) return;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Pixels with the origin top left, y down, in screen units (scaled when the framebuffer differs).
  float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  batch.begin(Mat4::ortho(0, sw, sh, 0, -1, 1));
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
      uint32_t tex = ctx.textures.textureFor(img->texture);
      if (!tex) continue;
      Rect top{r.xMin(), sh - r.yMax(), std::fabs(r.width), std::fabs(r.height)};
      // Textures are stored top row first; a negative inset size mirrors the picture.
      float uv[4] = {r.width < 0 ? 1.f : 0.f, r.height < 0 ? 1.f : 0.f, r.width < 0 ? 0.f : 1.f,
                     r.height < 0 ? 0.f : 1.f};
      batch.rect(tex, SpriteBatch::Mode::Picture, top, uv, col);
    } else {
      ScreenText* st = texts[j++];
      if (st->text.empty()) continue;
      FontAtlas* atlas = ctx.textures.font(st->font ? st->font->path : std::filesystem::path(),
                                           st->fontSize > 0 ? st->fontSize : 16);
      if (!atlas) continue;
      Vector2 p = st->screenPosition();
      batch.text(*atlas, ctx.textures.atlasTexture(*atlas), st->text, Rect{p.x, sh - p.y, 0, 0},
                 static_cast<int>(st->anchorValue()), static_cast<int>(st->alignmentValue()), st->color);
    }
  }
  batch.flush();
}

void drawGui(SpriteBatch& batch, PassContext& ctx, const std::vector<GuiDrawCommand>& list) {
  if (list.empty()) return;
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
  batch.begin(Mat4::ortho(0, sw, sh, 0, -1, 1));
  for (const GuiDrawCommand& cmd : list) {
    if (uint32_t bg = ctx.textures.textureFor(cmd.style.background))
      batch.rect(bg, SpriteBatch::Mode::Picture, cmd.rect, kFullUv, Color::white());
    if (uint32_t img = ctx.textures.textureFor(cmd.image))
      batch.rect(img, SpriteBatch::Mode::Picture, cmd.rect, kFullUv, Color::white());
    if (cmd.text.empty()) continue;
    int size = cmd.style.fontSize > 0 ? cmd.style.fontSize : 16;
    FontAtlas* atlas =
        ctx.textures.font(cmd.style.font ? cmd.style.font->path : std::filesystem::path(), size);
    if (!atlas) continue;
    int a = static_cast<int>(cmd.style.alignment);
    const uint32_t glyphs = ctx.textures.atlasTexture(*atlas);
    if (const float o = cmd.style.outlineWidth; o > 0) {
      // The outline: the text eight times around its place, under the text itself.
      for (int k = 0; k < 8; ++k) {
        const float ang = static_cast<float>(k) * 0.7853982f;
        Rect r = cmd.rect;
        r.x += std::round(o * std::cos(ang));
        r.y += std::round(o * std::sin(ang));
        batch.text(*atlas, glyphs, cmd.text, r, a, a % 3, cmd.style.outlineColor);
      }
    }
    batch.text(*atlas, glyphs, cmd.text, cmd.rect, a, a % 3, cmd.style.textColor);
  }
  batch.flush();
}

}  // namespace engine
