// An unlit mesh (a sky, a lamp head) shows its colour as it is, whichever way it stands to the sun, where
// a lit one facing away from the sun gets the ambient light alone. Drawn through the real window system on
// SDL's offscreen driver; skipped without a GL context unless STUNTBIKE_REQUIRE_GL is set.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/camera.h"
#include "engine/engine_fixture.h"
#include "engine/light.h"
#include "engine/mesh_renderer.h"
#include "engine/picture_decode.h"
#include "engine/window.h"

namespace {

using namespace engine;

class UnlitRenderTest : public enginetest::EngineFixture {
 protected:
  void configure(EngineOptions& o) override { o.headless = false; }
};

TEST_F(UnlitRenderTest, AnUnlitMeshShowsItsColourWhereALitOneFacingAwayFromTheSunIsDark) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto file =
      std::filesystem::temp_directory_path() / ("stuntbike-unlit-" + std::to_string(::getpid()) + ".png");
  WindowOptions wo;
  wo.width = 640;
  wo.height = 360;
  wo.benchmark = true;
  wo.screenshotPath = file;
  wo.screenshotAt = 0.02f;
  auto sys = createWindowSystem(wo);
  if (!sys) {
    if (std::getenv("STUNTBIKE_REQUIRE_GL")) FAIL() << sys.error();
    GTEST_SKIP() << sys.error();
  }
  engine().addSystem(std::move(sys).value());

  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform()->setPosition({0, 0, -10});
  camObj->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
  // The sun shines towards the camera: the faces the camera sees get none of it.
  GameObject* sun = GameObject::Create("sun");
  sun->transform()->setEulerAngles({0, 180, 0});
  sun->AddComponent<Light>();

  const Color colour{0.8f, 0.6f, 0.2f, 1};
  auto quad = [&](const char* name, float x, bool unlit) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition({x, 0, 0});
    go->transform()->setLocalScale({3, 3, 1});
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->mesh = "quad";
    mr->material.color = colour;
    mr->unlit = unlit;
  };
  quad("lit", -2.5f, false);
  quad("unlit", 2.5f, true);

  frames(2);
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << "no screenshot written";
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto shot = TextureFromBytes(bytes.data(), bytes.size(), "shot", &error);
  ASSERT_TRUE(shot) << error;
  auto at = [&](int x, int y) {
    const uint8_t* p = &shot->rgba[(static_cast<size_t>(y) * shot->width + x) * 4];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const auto unlit = at(320 + 80, 180), lit = at(320 - 80, 180);
  const Color amb = Light::ambientLight();
  EXPECT_NEAR(unlit[0], 204, 3);
  EXPECT_NEAR(unlit[1], 153, 3);
  EXPECT_NEAR(unlit[2], 51, 3);
  EXPECT_NEAR(lit[0], 204 * amb.r, 4) << "the lit quad facing away from the sun gets the ambient alone";
  EXPECT_NEAR(lit[1], 153 * amb.g, 4);
  EXPECT_NEAR(lit[2], 51 * amb.b, 4);
  if (!HasFailure()) std::filesystem::remove(file);
}

}  // namespace
