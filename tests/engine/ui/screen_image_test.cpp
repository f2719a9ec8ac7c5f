// Screen images and texts: on-screen rectangles, hit tests, draw order, names
// and scene-field registration.

#include "engine/screen_image.h"

#include <gtest/gtest.h>

#include "engine/screen_text.h"
#include "engine/ui/ui_test_util.h"
#include "ui/register_ui.h"

namespace engine {
namespace {

using testing_ui::EngineFixture;

// Every test here works on the fixture's 1280 × 720 screen, so an anchor or scale of 1 stands for
// the full width or height in the expected numbers.
class ScreenImageTest : public EngineFixture {
 protected:
  // Scale defaults to zero because it adds a share of the screen to the size: at zero the
  // rectangle is exactly `inset`, placed from the anchor, while a scale of 1 would add 1280 × 720
  // pixels.
  ScreenImage* image(const std::string& name, Vector3 pos, Rect inset, Vector3 scale = {0, 0, 0}) {
    GameObject* go = make(name, pos);
    go->transform()->setLocalScale(scale);
    auto* img = go->AddComponent<ScreenImage>();
    img->pixelInset = inset;
    return img;
  }
};

// The tolerance absorbs float rounding in products such as 0.08 × 1280. The checks are non-fatal,
// so one run reports every wrong side, labelled with `what`.
void expectRect(Rect got, Rect want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

// Along x, width = inset.width + scale.x × 1280 and left = anchor.x × 1280 + inset.x − scale.x ×
// 1280 / 2; y works the same with 720. For scale 0.1 with inset −50 and 100 that gives a width of
// 228 and a left edge at 640 − 50 − 64 = 526.
TEST_F(ScreenImageTest, ScreenRectIsAnchorPlusInsetGrownByScaleAroundTheAnchor) {
  struct Case {
    const char* what;
    Vector3 anchor;
    Rect inset;
    Vector3 scale;
    Rect want;  // 1280 × 720 screen
  };
  // In the shrinking case −0.08 × 1280 = −102.4, so the width falls from 200 to 97.6 and the left
  // edge moves right by half of that, 51.2.
  const Case cases[] = {
      {"inset alone at scale 0", {0.5f, 0.5f, 0}, {-64, -32, 128, 64}, {0, 0, 0}, {576, 328, 128, 64}},
      {"lower-left anchor", {0, 0, 0}, {10, 20, 30, 40}, {0, 0, 0}, {10, 20, 30, 40}},
      {"scale 1 fills the screen", {0.5f, 0.5f, 0}, {0, 0, 0, 0}, {1, 1, 1}, {0, 0, 1280, 720}},
      {"scale adds a share of the screen",
       {0.5f, 0.5f, 0},
       {-50, -50, 100, 100},
       {0.1f, 0.2f, 0},
       {640 - 50 - 64, 360 - 50 - 72, 100 + 128, 100 + 144}},
      {"negative scale shrinks",
       {0.5f, 0.5f, 0},
       {-100, -50, 200, 100},
       {-0.08f, -0.04f, 0},
       {640 - 100 + 51.2f, 360 - 50 + 14.4f, 200 - 102.4f, 100 - 28.8f}},
      {"off-screen anchor", {2, 3, 0}, {0, 0, 10, 10}, {0, 0, 0}, {2560, 2160, 10, 10}},
  };
  for (const Case& c : cases)
    expectRect(image(c.what, c.anchor, c.inset, c.scale)->screenRect(), c.want, c.what);
}

// The parent's 0.25 adds to the child's local 0, so x = 0.25 × 1280 = 320. Passing false to
// SetParent keeps the local position, which is what lets the panel shift the image. With an
// explicit 640 × 480 the anchor scales to (160, 240) but the inset stays 10 pixels.
TEST_F(ScreenImageTest, AnchorIsTheWorldPositionOfTheObject) {
  GameObject* panel = make("panel", {0.25f, 0, 0});
  ScreenImage* img = image("btn", {0, 0.5f, 0}, {0, 0, 10, 10});
  img->transform()->SetParent(panel->transform(), false);
  expectRect(img->screenRect(), {320, 360, 10, 10}, "child of an offset panel");
  expectRect(img->screenRect(640, 480), {160, 240, 10, 10}, "explicit screen size");
}

// The rectangle spans 630 to 650 by 350 to 370. Counting the min edge in and the max edge out
// means that two images sharing an edge never both claim a point on it.
TEST_F(ScreenImageTest, HitTestUsesTheCurrentRectangleAndIgnoresAlpha) {
  ScreenImage* img = image("btn", {0.5f, 0.5f, 0}, {-10, -10, 20, 20});
  EXPECT_TRUE(img->HitTest({640, 360}));
  EXPECT_TRUE(img->HitTest({630, 350}));   // min edges inside
  EXPECT_FALSE(img->HitTest({650, 360}));  // max edge outside
  img->color.a = 0;
  EXPECT_TRUE(img->HitTest({640, 360}));  // faded out in place: still pressable
  img->transform()->setPosition({2, 0.5f, 0});
  EXPECT_FALSE(img->HitTest({640, 360}));  // moved off the screen
  // Back at the centre first, so the miss that follows can only come from the object being
  // inactive.
  img->transform()->setPosition({0.5f, 0.5f, 0});
  img->gameObject()->SetActive(false);
  EXPECT_FALSE(img->HitTest({640, 360}));  // a hidden object takes no press
}

// Larger z is nearer. At y = 360 the images span x = 540 to 740 (back), 590 to 690 (mid and
// midTwin) and 630 to 650 (front), so each probe leaves a different image topmost. Equal depths
// keep creation order.
TEST_F(ScreenImageTest, DrawAndHitOrderFollowsDepthNearestOnTop) {
  ScreenImage* back = image("back", {0.5f, 0.5f, -1}, {-100, -100, 200, 200});
  ScreenImage* front = image("front", {0.5f, 0.5f, 5}, {-10, -10, 20, 20});
  ScreenImage* mid = image("mid", {0.5f, 0.5f, 2}, {-50, -50, 100, 100});
  ScreenImage* midTwin = image("midTwin", {0.5f, 0.5f, 2}, {-50, -50, 100, 100});
  EXPECT_EQ(ScreenImage::ActiveSorted(), (std::vector<ScreenImage*>{back, mid, midTwin, front}));
  EXPECT_EQ(ScreenImage::TopmostAt({640, 360}), front);
  EXPECT_EQ(ScreenImage::TopmostAt({600, 360}), midTwin);  // equal depth: the later one is on top
  EXPECT_EQ(ScreenImage::TopmostAt({545, 360}), back);
  EXPECT_EQ(ScreenImage::TopmostAt({10, 10}), nullptr);

  // An inactive object and a disabled component each take an image out of both the sorted list and
  // the hit search.
  front->gameObject()->SetActive(false);
  midTwin->setEnabled(false);
  EXPECT_EQ(ScreenImage::ActiveSorted(), (std::vector<ScreenImage*>{back, mid}));
  EXPECT_EQ(ScreenImage::TopmostAt({640, 360}), mid);
  // Moved while inactive, then switched on: at z = −5 it sorts below back at −1, so depth decides
  // its place and not the order of activation.
  front->transform()->setPosition({0.5f, 0.5f, -5});
  front->gameObject()->SetActive(true);
  EXPECT_EQ(ScreenImage::ActiveSorted(), (std::vector<ScreenImage*>{front, back, mid}));
}

TEST_F(ScreenImageTest, FindActiveSeesOnlyActiveImages) {
  ScreenImage* play = image("Menubtn", {0.5f, 0.5f, 0}, {0, 0, 10, 10});
  make("Plain");  // an object of that kind of name without an image
  EXPECT_EQ(ScreenImage::FindActive("Menubtn"), play);
  EXPECT_EQ(ScreenImage::FindActive("Plain"), nullptr);
  EXPECT_EQ(ScreenImage::FindActive("menubtn"), nullptr);
  play->gameObject()->SetActive(false);
  EXPECT_EQ(ScreenImage::FindActive("Menubtn"), nullptr);
  Destroy(play->gameObject());
  frame();
  EXPECT_TRUE(ScreenImage::ActiveSorted().empty());
}

// Drawing doubles each channel and caps it at 1: 0.25 becomes 0.5, 0.75 would be 1.5 and stops at
// 1, and alpha 0.1 becomes 0.2.
TEST_F(ScreenImageTest, AlphaHalfIsFullyVisible) {
  ScreenImage* img = image("img", {}, {});
  EXPECT_EQ(img->drawColor(), Color(1, 1, 1, 1));  // the default tint draws the picture as it is
  img->color = {0.25f, 0.5f, 0.75f, 0.1f};
  EXPECT_EQ(img->drawColor(), Color(0.5f, 1, 1, 0.2f));
  img->color.a = 0;
  EXPECT_EQ(img->drawColor().a, 0);
}

// The position is anchor × screen + offset: 0.1 × 1280 + 5 = 133 and 0.9 × 720 − 8 = 640. Anchor
// and alignment names match in any letter case.
TEST_F(ScreenImageTest, ScreenTextPlacementAndNames) {
  GameObject* go = make("Time", {0.1f, 0.9f, 0});
  auto* text = go->AddComponent<ScreenText>();
  text->pixelOffset = {5, -8};
  EXPECT_NEAR(text->screenPosition().x, 133, 1e-3);
  EXPECT_NEAR(text->screenPosition().y, 640, 1e-3);
  EXPECT_EQ(text->anchorValue(), TextAnchor::UpperLeft);
  text->anchor = "middlecenter";
  text->alignment = "RIGHT";
  EXPECT_EQ(text->anchorValue(), TextAnchor::MiddleCenter);
  EXPECT_EQ(text->alignmentValue(), TextAlignment::Right);
  // An unknown name falls back to UpperLeft. Reading it twice is deliberate, since the single log
  // line expected below shows the second read adds no warning.
  text->anchor = "centre";
  EXPECT_EQ(text->anchorValue(), TextAnchor::UpperLeft);
  EXPECT_EQ(text->anchorValue(), TextAnchor::UpperLeft);
  EXPECT_EQ(Debug::Lines().size(), 1u);  // one warning per text, not per frame
  EXPECT_TRUE(Debug::Contains("\"Time\": unknown anchor \"centre\""));
  EXPECT_EQ(ScreenText::ActiveSorted(), std::vector<ScreenText*>{text});
}

TEST_F(ScreenImageTest, SceneFilesSetImageAndTextFields) {
  loadScene(R"({"objects": [
    {"name": "Menubtn", "position": [0.88, 0.4, 3], "scale": [0, 0, 0],
     "components": [{"type": "ScreenImage", "color": [0.5, 0.5, 0.5, 0.1], "pixelInset": [-60, -20, 120, 40]}]},
    {"name": "Time", "position": [0.1, 0.9, 0],
     "components": [{"type": "ScreenText", "text": "00:00", "fontSize": 20, "pixelOffset": [4, -4],
                     "anchor": "MiddleCenter"}]}]})");
  ScreenImage* img = ScreenImage::FindActive("Menubtn");
  ASSERT_NE(img, nullptr);
  // The field keeps the value from the scene; the doubling happens only in `drawColor`.
  EXPECT_EQ(img->color.a, 0.1f);
  expectRect(img->screenRect(), {0.88f * 1280 - 60, 0.4f * 720 - 20, 120, 40}, "loaded image");
  auto texts = ScreenText::ActiveSorted();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "00:00");
  EXPECT_EQ(texts[0]->fontSize, 20);
  EXPECT_EQ(texts[0]->anchorValue(), TextAnchor::MiddleCenter);
}

// A registry of its own, filled only by `registerUiTypes`, so nothing registered elsewhere can
// satisfy these lookups.
TEST(UiTypesTest, RegistersSceneFieldsByName) {
  TypeRegistry r;
  registerUiTypes(r);
  struct Want {
    const char* type;
    const char* field;
    FieldKind kind;
  };
  const Want wants[] = {
      {"ScreenImage", "texture", FieldKind::ResourceRef}, {"ScreenImage", "color", FieldKind::Color},
      {"ScreenImage", "pixelInset", FieldKind::Rect},     {"ScreenText", "text", FieldKind::String},
      {"ScreenText", "font", FieldKind::ResourceRef},     {"ScreenText", "fontSize", FieldKind::Int},
      {"ScreenText", "color", FieldKind::Color},          {"ScreenText", "pixelOffset", FieldKind::Vector2},
      {"ScreenText", "anchor", FieldKind::String},        {"ScreenText", "alignment", FieldKind::String},
  };
  for (const Want& w : wants) {
    const TypeInfo* t = r.find(w.type);
    ASSERT_NE(t, nullptr) << w.type;
    const FieldInfo* f = t->findField(w.field);
    ASSERT_NE(f, nullptr) << w.type << "." << w.field;
    EXPECT_EQ(f->type->kind, w.kind) << w.type << "." << w.field;
  }
  // The kind ResourceRef doesn't tell which sort of resource is meant, so the texture field's is
  // checked separately.
  EXPECT_EQ(r.find("ScreenImage")->findField("texture")->type->resource, ResourceKind::Texture);
  EXPECT_TRUE(r.find("ScreenImage")->hooks & HookOnEnable);
}

}  // namespace
}  // namespace engine
