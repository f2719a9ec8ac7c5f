// Draws a small scene through the real window system on SDL's offscreen driver
// (Mesa's software renderer) and checks pixels where things must be: clear
// colours, a lit mesh, a screen image with the 0.5 colour rule, a second
// camera's viewport and GUI pictures and text. Skipped when no GL context can
// be made, unless STUNTBIKE_REQUIRE_GL is set (CI sets it so a broken renderer fails).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/camera.h"
#include "engine/engine_fixture.h"
#include "engine/gui.h"
#include "engine/light.h"
#include "engine/mesh_renderer.h"
#include "engine/particle_system.h"
#include "engine/picture_decode.h"
#include "engine/screen_image.h"
#include "engine/text_mesh.h"
#include "engine/window.h"
#include "render/screenshot.h"

namespace {

using namespace engine;

std::shared_ptr<Texture> solidTexture(uint8_t r, uint8_t g, uint8_t b) {
  auto t = std::make_shared<Texture>();
  t->name = "solid";
  t->width = t->height = 4;
  for (int i = 0; i < 16; ++i) t->rgba.insert(t->rgba.end(), {r, g, b, 255});
  t->version = 1;
  return t;
}

class GuiPainter : public Component {
 public:
  std::shared_ptr<Texture> picture;
  void OnGUI() override {
    GUI::DrawTexture(Rect{1000, 20, 40, 40}, picture);  // GUI rectangles: origin top left
    GUIStyle style = GUI::defaultLabelStyle();
    style.fontSize = 48;
    GUI::Label(Rect{20, 300, 400, 80}, "MMMM", style);
  }
};

class OffscreenRenderTest : public enginetest::EngineFixture {
 protected:
  void configure(EngineOptions& o) override { o.headless = false; }

  struct Pixel {
    int r, g, b;
  };
  Pixel at(int x, int yTop) const {
    const uint8_t* p = &shot->rgba[(static_cast<size_t>(yTop) * shot->width + x) * 4];
    return {p[0], p[1], p[2]};
  }
  static bool near(Pixel p, int r, int g, int b, int tol = 6) {
    return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
  }
  std::shared_ptr<Texture> shot;
};

TEST_F(OffscreenRenderTest, DrawsCamerasMeshesScreenImagesAndGui) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto file =
      std::filesystem::temp_directory_path() / ("stuntbike-render-" + std::to_string(::getpid()) + ".png");
  WindowOptions wo;
  wo.width = 1280;
  wo.height = 720;
  wo.benchmark = true;
  wo.screenshotPath = file;
  wo.screenshotAt = 0.02f;  // the second frame: pictures uploaded by the first are drawn again
  auto sys = createWindowSystem(wo);
  if (!sys) {
    if (std::getenv("STUNTBIKE_REQUIRE_GL")) FAIL() << sys.error();
    GTEST_SKIP() << sys.error();
  }
  engine().addSystem(std::move(sys).value());

  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform()->setPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->backgroundColor = {0.1f, 0.2f, 0.8f, 1};

  GameObject* strip = GameObject::Create("strip");
  strip->transform()->setPosition({0, 0, -10});
  auto* stripCam = strip->AddComponent<Camera>();
  stripCam->rect = {0.75f, 0, 0.25f, 0.25f};
  stripCam->depth = 1;
  stripCam->backgroundColor = {1, 1, 0, 1};
  stripCam->farClipPlane = 5;  // sees nothing but its clear colour

  GameObject* sun = GameObject::Create("sun");
  sun->transform()->setEulerAngles({30, 0, 0});  // shines forward and down onto the box's front
  sun->AddComponent<Light>();

  GameObject* box = GameObject::Create("box");
  box->transform()->setLocalScale({3, 3, 3});
  auto* mr = box->AddComponent<MeshRenderer>();
  mr->material.color = {0.1f, 0.9f, 0.1f, 1};

  GameObject* ghost = GameObject::Create("ghost");  // a fully faded mesh draws nothing
  ghost->transform()->setPosition({-6, 2, 0});
  ghost->AddComponent<MeshRenderer>()->material.color = {1, 0, 0, 0};

  GameObject* label3d = GameObject::Create("label3d");
  label3d->transform()->setPosition({3, -2, 0});
  auto* tm = label3d->AddComponent<TextMesh>();
  tm->text = "Loading.";
  tm->color = Color::black();

  GameObject* dirt = GameObject::Create("dirt");
  dirt->AddComponent<ParticleSystem>();

  GameObject* button = GameObject::Create("button");
  auto* img = button->AddComponent<ScreenImage>();
  img->texture = solidTexture(255, 255, 255);
  img->color = {0.5f, 0, 0, 0.5f};  // 0.5 is full strength: a pure red picture
  img->pixelInset = {100, 100, 50, 50};
  button->transform()->setLocalScale({0, 0, 0});  // screen images rest at scale 0
  GameObject* hidden = GameObject::Create("hidden");
  auto* gone = hidden->AddComponent<ScreenImage>();
  gone->texture = solidTexture(255, 255, 255);
  gone->color = {0.5f, 0.5f, 0.5f, 0};  // alpha 0: hidden
  gone->pixelInset = {300, 100, 50, 50};
  hidden->transform()->setLocalScale({0, 0, 0});

  GameObject::Create("painter")->AddComponent<GuiPainter>()->picture = solidTexture(255, 255, 255);

  // A picture read from a file lets its pixels go once uploaded, and still draws every frame after.
  const auto pictureFile = std::filesystem::path(file).replace_extension(".picture.png");
  auto filePicture = solidTexture(0, 255, 0);
  ASSERT_TRUE(writePng(pictureFile, 4, 4, filePicture->rgba, nullptr));
  filePicture->path = pictureFile;
  GameObject* fromFile = GameObject::Create("fromFile");
  auto* fileImg = fromFile->AddComponent<ScreenImage>();
  fileImg->texture = filePicture;
  fileImg->color = {0.5f, 0.5f, 0.5f, 0.5f};
  fileImg->pixelInset = {500, 100, 50, 50};
  fromFile->transform()->setLocalScale({0, 0, 0});

  // A picture drawn at an eighth of its size reads its smaller levels: a one-pixel checkerboard greys out.
  auto checker = std::make_shared<Texture>();
  checker->name = "checker";
  checker->width = checker->height = 64;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint8_t v = (x + y) % 2 ? 255 : 0;
      checker->rgba.insert(checker->rgba.end(), {v, v, v, 255});
    }
  checker->version = 1;
  GameObject* small = GameObject::Create("small");
  auto* smallImg = small->AddComponent<ScreenImage>();
  smallImg->texture = checker;
  smallImg->color = {0.5f, 0.5f, 0.5f, 0.5f};
  smallImg->pixelInset = {700, 100, 8, 8};
  small->transform()->setLocalScale({0, 0, 0});

  frames(2);
  EXPECT_TRUE(filePicture->rgba.empty()) << "the driver holds the uploaded file picture";
  EXPECT_FALSE(img->texture->rgba.empty()) << "a picture made in code keeps its pixels";
  std::filesystem::remove(pictureFile);
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << "no screenshot written";
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  shot = TextureFromBytes(bytes.data(), bytes.size(), "shot", &error);
  ASSERT_TRUE(shot) << error;
  ASSERT_EQ(shot->width, 1280);
  ASSERT_EQ(shot->height, 720);

  EXPECT_TRUE(near(at(5, 5), 26, 51, 204)) << "main camera clear colour";
  EXPECT_TRUE(near(at(125, 720 - 125), 255, 0, 0)) << "screen image at its inset, drawn at twice its colour";
  EXPECT_TRUE(near(at(325, 720 - 125), 26, 51, 204)) << "alpha 0 image is hidden";
  EXPECT_TRUE(near(at(525, 720 - 125), 0, 255, 0)) << "the file picture, drawn after its pixels were let go";
  for (Pixel p : {at(702, 720 - 102), at(705, 720 - 105)})
    EXPECT_TRUE(near(p, 128, 128, 128, 12)) << "a minified checkerboard, its smaller levels present: " << p.r;
  EXPECT_TRUE(near(at(1200, 710), 255, 255, 0)) << "second camera's viewport, lower right";
  EXPECT_TRUE(near(at(1020, 40), 255, 255, 255)) << "GUI picture, origin top left";
  Pixel centre = at(640, 360);
  EXPECT_GT(centre.g, 120) << "lit green box in the middle";
  EXPECT_LT(centre.r, 60);
  EXPECT_LT(centre.b, 60);
  Pixel ghostPx = at(640 - 280, 360 - 100);
  EXPECT_TRUE(near(ghostPx, 26, 51, 204)) << "fully faded mesh";
  int bright = 0;
  for (int y = 300; y < 380; ++y)
    for (int x = 20; x < 420; ++x) bright += at(x, y).r > 200 && at(x, y).g > 200;
  EXPECT_GT(bright, 200) << "label text drawn";
  if (!HasFailure() && !std::getenv("STUNTBIKE_KEEP_SHOT")) std::filesystem::remove(file);
}

}  // namespace
