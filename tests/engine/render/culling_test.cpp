// Culling: the view-volume maths, the primitives' winding (back-face culling
// must never eat a front face), which shadows can reach which meshes, and,
// through a real GL context on SDL's offscreen driver, that a mesh outside
// every view is neither drawn nor cast into the shadow map while what is in
// view still shows, and that only receivers a shadow can reach read the map. The GL cases skip
// when no context can be made, unless STUNTBIKE_REQUIRE_GL is set.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/camera.h"
#include "engine/engine_fixture.h"
#include "engine/light.h"
#include "engine/mesh_renderer.h"
#include "render/frustum.h"
#include "render/gl_api.h"
#include "render/gl_renderer.h"
#include "render/primitives.h"
#include "render/shadow_reach.h"

namespace {

using namespace engine;

// A camera at (0, 0, -10) looking along +z, 60° high, 16:9, clip 0.3–100 m.
Mat4 sideCamera() {
  return Mat4::perspective(60, 16.0f / 9.0f, 0.3f, 100) * Mat4::view({0, 0, -10}, Quaternion::identity());
}

TEST(FrustumTest, KeepsBoxesInOrAcrossTheViewAndDropsThoseWhollyOutside) {
  struct Case {
    const char* what;
    Vector3 centre, extents;
    bool visible;
  };
  const Case cases[] = {
      {"in front", {0, 0, 0}, {1, 1, 1}, true},
      {"behind the eye", {0, 0, -20}, {1, 1, 1}, false},
      {"beyond the far plane", {0, 0, 120}, {1, 1, 1}, false},
      {"far to the right", {60, 0, 0}, {1, 1, 1}, false},
      {"above the top edge", {0, 30, 0}, {1, 1, 1}, false},
      {"long piece reaching into view from the right", {60, 0, 0}, {55, 1, 1}, true},
      {"straddling the near plane", {0, 0, -9.8f}, {0.5f, 0.5f, 0.5f}, true},
      {"huge ground around the eye", {0, -3, 0}, {500, 1, 500}, true},
  };
  Frustum f = Frustum::fromMatrix(sideCamera());
  for (const Case& c : cases) EXPECT_EQ(f.intersects({c.centre, c.extents}), c.visible) << c.what;
}

TEST(FrustumTest, BoundsFollowRotationScaleAndPosition) {
  // A 4 × 1 × 1 box turned 90° about z stands 4 m tall, 1 m wide.
  Mat4 m = Mat4::trs({10, 2, 0}, Quaternion::Euler(0, 0, 90), {4, 1, 1});
  Bounds b = Bounds::transformed(m, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
  EXPECT_NEAR(b.centre.x, 10, 1e-4f);
  EXPECT_NEAR(b.centre.y, 2, 1e-4f);
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
  EXPECT_NEAR(b.extents.y, 2, 1e-4f);
  EXPECT_NEAR(b.extents.z, 0.5f, 1e-4f);
  // A mirrored scale gives the same box.
  Bounds mirrored = Bounds::transformed(Mat4::trs({0, 0, 0}, Quaternion::identity(), {-2, 1, 1}),
                                        {-0.5f, 0, 0}, {0.5f, 0, 0});
  EXPECT_NEAR(mirrored.extents.x, 1, 1e-5f);
  EXPECT_FLOAT_EQ(b.sqrDistanceTo({10, 2, 0}), 0) << "inside";
  EXPECT_NEAR(b.sqrDistanceTo({13.5f, 2, 0}), 9, 1e-3f) << "3 m off the +x face";
}

TEST(ShadowReachTest, OnlyBoxesAlongTheLightFromTheCasterCanBeReached) {
  // The light travels down and away from the viewer (+z), as a level's sun does.
  const Vector3 light = Vector3{0, -0.8f, 0.6f}.normalized();
  const Bounds caster{{0, 1, 0}, {0.5f, 0.5f, 0.5f}};
  struct Case {
    const char* what;
    Vector3 centre, extents;
    Vector3 dir;
    float margin;
    bool reached;
  };
  const Case cases[] = {
      {"ground under and behind it", {0, -1, 5}, {10, 0.5f, 5}, light, 0, true},
      {"ground towards the viewer", {0, -1, -6}, {10, 0.5f, 4}, light, 0, false},
      {"a box above it", {0, 4, 0}, {1, 1, 1}, light, 0, false},
      {"far along the light", {0, -79, 60}, {1, 1, 1}, light, 0, true},
      {"beside the swept volume", {3, -1, 1.5f}, {0.4f, 0.5f, 0.5f}, light, 0, false},
      {"beside it, within the margin", {1.2f, -1, 1.5f}, {0.5f, 0.5f, 0.5f}, light, 0.3f, true},
      {"straight down, underneath", {0, -3, 0}, {1, 0.5f, 1}, {0, -1, 0}, 0, true},
      {"straight down, off to the side", {3, -3, 0}, {1, 0.5f, 1}, {0, -1, 0}, 0, false},
      {"touching it", {1, 1, 0}, {0.5f, 0.5f, 0.5f}, light, 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shadowMayReach({c.centre, c.extents}, caster, c.dir, c.margin), c.reached) << c.what;
}

// A rounded primitive is cut as coarsely as keeps its outline within half a pixel of the circle.
TEST(PrimitiveDetailTest, TheCoarsestCutWithinHalfAPixel) {
  struct Case {
    float radiusPixels;
    int detail;
  };
  // Each cut's largest radius, 0.5 / (1 - cos(pi / n)): about 26.0 px for n = 16, 14.7 for 12, 6.6 for 8.
  const Case cases[] = {{1e30f, 0}, {300, 0}, {26.5f, 0}, {25.5f, 1}, {15, 1},
                        {14.5f, 2}, {7, 2},   {6.5f, 3},  {0.5f, 3},  {0, 3}};
  for (const Case& c : cases)
    EXPECT_EQ(primitiveDetailFor(c.radiusPixels), c.detail) << c.radiusPixels << " px";
  EXPECT_EQ(primitiveDetailFor(std::nanf("")), 0) << "no size known: full detail";
  for (PrimitiveMesh round : {PrimitiveMesh::Sphere, PrimitiveMesh::Cylinder, PrimitiveMesh::Capsule})
    for (int d = 1; d < kPrimitiveDetailCount; ++d)
      EXPECT_LT(buildPrimitive(round, d).indices.size(), buildPrimitive(round, d - 1).indices.size());
  EXPECT_EQ(buildPrimitive(PrimitiveMesh::Box, 3).indices.size(),
            buildPrimitive(PrimitiveMesh::Box).indices.size());
}

TEST(PrimitiveWindingTest, EveryFrontFaceIsCounterClockwiseFromOutsideAndBoundsFit) {
  struct Case {
    PrimitiveMesh mesh;
    const char* name;
    Vector3 lo, hi;
  };
  const Case cases[] = {
      {PrimitiveMesh::Box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {PrimitiveMesh::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {PrimitiveMesh::Cylinder, "cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {PrimitiveMesh::Capsule, "capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {PrimitiveMesh::Plane, "plane", {-5, 0, -5}, {5, 0, 5}},
      {PrimitiveMesh::Quad, "quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    for (int detail = 0; detail < kPrimitiveDetailCount; ++detail) {
      SCOPED_TRACE("detail " + std::to_string(detail));
      MeshData m = buildPrimitive(c.mesh, detail);
      int wrong = 0;
      for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const MeshVertex &a = m.vertices[m.indices[t]], &b = m.vertices[m.indices[t + 1]],
                         &d = m.vertices[m.indices[t + 2]];
        Vector3 e1{b.px - a.px, b.py - a.py, b.pz - a.pz}, e2{d.px - a.px, d.py - a.py, d.pz - a.pz};
        Vector3 n{a.nx + b.nx + d.nx, a.ny + b.ny + d.ny, a.nz + b.nz + d.nz};
        // Left-handed axes: counter-clockwise on screen is a cross product against the outward normal.
        if (Vector3::Dot(Vector3::Cross(e1, e2), n) > 1e-7f) ++wrong;
      }
      EXPECT_EQ(wrong, 0) << c.name << ": triangles wound the wrong way";
      for (int k = 0; k < 3; ++k) {
        const float lo[3] = {m.boundsMin.x, m.boundsMin.y, m.boundsMin.z},
                    hi[3] = {m.boundsMax.x, m.boundsMax.y, m.boundsMax.z};
        const float wantLo[3] = {c.lo.x, c.lo.y, c.lo.z}, wantHi[3] = {c.hi.x, c.hi.y, c.hi.z};
        EXPECT_NEAR(lo[k], wantLo[k], 1e-4f) << c.name << " axis " << k;
        EXPECT_NEAR(hi[k], wantHi[k], 1e-4f) << c.name << " axis " << k;
      }
    }
  }
}

// A hidden window and a GL 3.3 context of our own, so the test can hold the renderer and read its counts.
class CullingRenderTest : public enginetest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return skipOrFail(SDL_GetError());
    videoUp_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("culling", 0, 0, kW, kH, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) return skipOrFail(SDL_GetError());
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return skipOrFail(SDL_GetError());
    const char* missing = nullptr;
    if (!gl::load(&SDL_GL_GetProcAddress, &missing)) return skipOrFail(std::string("no ") + missing);
    auto r = GlRenderer::create();
    ASSERT_TRUE(r) << r.error();
    renderer_ = std::move(r).value();
  }
  void TearDown() override {
    renderer_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EngineFixture::TearDown();
  }
  void skipOrFail(const std::string& why) {
    if (std::getenv("STUNTBIKE_REQUIRE_GL")) FAIL() << why;
    GTEST_SKIP() << why;
  }
  MeshRenderer* box(const char* name, Vector3 pos, Vector3 scale, Color c) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(pos);
    go->transform()->setLocalScale(scale);
    auto* mr = go->AddComponent<MeshRenderer>();
    mr->material.color = c;
    return mr;
  }
  // The main camera at (0, 0, -10) looking along +z over a blue background, and a sun turned to `sunAngles`
  // (by default shining down and away from the camera).
  void cameraAndSun(Vector3 sunAngles = {60, 0, 0}) {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform()->setPosition({0, 0, -10});
    camObj->AddComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
    GameObject* sun = GameObject::Create("sun");
    sun->transform()->setEulerAngles(sunAngles);
    sun->AddComponent<Light>();
  }
  void draw() {
    frames(1);
    renderer_->renderScene(kW, kH);
    pixels_ = renderer_->readPixels(kW, kH);
  }
  // RGB at a pixel, top row first.
  std::array<int, 3> at(int x, int yTop) const {
    const uint8_t* p = &pixels_[(static_cast<size_t>(yTop) * kW + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }

  static constexpr int kW = 1280, kH = 720;
  bool videoUp_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  std::vector<uint8_t> pixels_;
};

TEST_F(CullingRenderTest, MeshOutsideTheViewIsNotDrawnNorCastIntoTheShadowMap) {
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform()->setPosition({0, 0, -10});
  camObj->AddComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
  GameObject* sun = GameObject::Create("sun");
  sun->transform()->setEulerAngles({30, 0, 0});
  sun->AddComponent<Light>();

  box("in view", {0, 0, 0}, {3, 3, 3}, {0.1f, 0.9f, 0.1f, 1});
  // Mirrored: its winding flips, and culling must still keep its outside faces.
  box("mirrored", {-5, 0, 0}, {-2, 2, 2}, {0.9f, 0.1f, 0.1f, 1});
  box("far off to the side", {500, 0, 0}, {3, 3, 3}, {1, 1, 1, 1});
  box("behind the camera", {0, 0, -300}, {3, 3, 3}, {1, 1, 1, 1});
  draw();
  ASSERT_FALSE(HasFatalFailure());

  const RenderStats& s = renderer_->stats();
  EXPECT_EQ(s.meshes, 2) << "only the two boxes in view are drawn";
  EXPECT_EQ(s.culledMeshes, 2);
  // The two boxes in view stand side by side under a sun straight ahead: neither shadow reaches a mesh,
  // so neither needs drawing into the map; the far two are not even looked at.
  EXPECT_EQ(s.shadowCasters + s.idleCasters, 2) << "nothing far from the view is drawn into the shadow map";
  EXPECT_EQ(s.culledCasters, 2);

  auto centre = at(640, 360);
  EXPECT_GT(centre[1], 120) << "the green box still shows";
  EXPECT_LT(centre[2], 60);
  // The mirrored box sits 5 m left of the centre at 10 m: about 320 px left with a 60° view.
  auto left = at(640 - 320, 360);
  EXPECT_GT(left[0], 100) << "the mirrored box's front face survives back-face culling";
  EXPECT_LT(left[2], 60);

  // Moving the far box into view draws it: culling follows the transform every frame.
  GameObject::Find("far off to the side")->transform()->setPosition({5, 0, 0});
  draw();
  EXPECT_EQ(renderer_->stats().meshes, 3);
  EXPECT_EQ(renderer_->stats().culledMeshes, 1);
  auto right = at(640 + 320, 360);
  EXPECT_GT(right[0] + right[1], 300) << "the white box now shows on the right";
}

TEST_F(CullingRenderTest, OnlyCastersAndReceiversAShadowCanJoinUseTheShadowMap) {
  cameraAndSun();

  box("ground", {0, -2, 5}, {20, 1, 10}, {0.9f, 0.9f, 0.9f, 1});
  box("block", {0, 0, 2}, {1, 1, 1}, {0.9f, 0.2f, 0.2f, 1});
  // Towards the viewer from everything: no shadow can fall on it, and its own falls on nothing.
  box("near ground", {0, -2, -6}, {20, 1, 6}, {0.9f, 0.9f, 0.9f, 1});
  draw();
  ASSERT_FALSE(HasFatalFailure());

  const RenderStats& s = renderer_->stats();
  EXPECT_EQ(s.meshes, 3);
  EXPECT_EQ(s.shadowCasters, 1) << "only the block throws a shadow onto something";
  EXPECT_EQ(s.idleCasters, 2);
  EXPECT_EQ(s.shadowLookups, 1) << "only the ground behind the block reads the shadow map";

  // The block's shadow lies on the ground about 2.6 m beyond the camera's axis; 3 m to the side it is lit.
  auto shade = at(640, 434), lit = at(640 + 190, 434);
  EXPECT_LT(shade[0] + shade[1] + shade[2] + 60, lit[0] + lit[1] + lit[2]) << "the shadow still shows";
}

TEST_F(CullingRenderTest, ShadowFollowsItsCasterAndLeavesNothingBehindFrameAfterFrame) {
  // The map is not cleared every frame: what earlier frames drew into it must read as lit to later ones.
  // 80 frames outlast its depth slices twice over, through the clears between. Without the planner every
  // receiver reads the map wherever it is lit, so anything left in it would show.
  renderer_->setShadowPlan(false);
  cameraAndSun();
  box("ground", {0, -2, 5}, {20, 1, 10}, {0.9f, 0.9f, 0.9f, 1});
  MeshRenderer* block = box("block", {0, 0, 2}, {1, 1, 1}, {0.9f, 0.2f, 0.2f, 1});
  auto sum = [&](int x, int yTop) {
    auto p = at(x, yTop);
    return p[0] + p[1] + p[2];
  };
  // The block's shadow, on the ground 12.6 m from the eye, at x = 0 and 4 m to the side, where it goes next.
  constexpr int kHere = 640, kThere = 640 + 198, kRow = 434;
  draw();
  ASSERT_FALSE(HasFatalFailure());
  const int shadowHere = sum(kHere, kRow), litThere = sum(kThere, kRow);
  ASSERT_LT(shadowHere + 60, litThere) << "the block's shadow shows";

  block->transform()->setPosition({4, 0, 2});
  std::vector<uint8_t> first;
  for (int frame = 0; frame < 80; ++frame) {
    draw();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GT(sum(kHere, kRow), shadowHere + 60) << "frame " << frame << ": no shadow is left where it was";
    EXPECT_LT(sum(kThere, kRow) + 60, litThere) << "frame " << frame << ": the shadow moved with the block";
    if (frame == 0) {
      first = pixels_;
      continue;
    }
    int changed = 0;
    for (size_t i = 0; i < pixels_.size(); i += 4)
      changed += pixels_[i] != first[i] || pixels_[i + 1] != first[i + 1];
    EXPECT_LE(changed, 4) << "frame " << frame << ": a still scene looks the same frame after frame";
  }
}

TEST_F(CullingRenderTest, GroundIsDrawnWithTheLookupOnlyWhereShadowsReachAndLooksTheSame) {
  cameraAndSun();
  // A long ground with a block above it near its front, and a lower ground under it whose box meets the
  // upper one's but which cannot shade its top face.
  box("ground", {0, -2, 20}, {20, 1, 40}, {0.4f, 0.4f, 0.4f, 1});  // dark enough not to saturate when lit
  box("ground under it", {0, -2.4f, 20}, {30, 1, 60}, {0.2f, 0.5f, 0.2f, 1});
  box("block", {0, 0, 2}, {1, 1, 1}, {0.9f, 0.2f, 0.2f, 1});

  auto render = [&](bool shadows, bool plan) {
    renderer_->setShadows(shadows);
    renderer_->setShadowPlan(plan);
    draw();
    return pixels_;
  };
  const std::vector<uint8_t> unshadowed = render(false, false);
  const std::vector<uint8_t> whole = render(true, false);
  const int lookups = renderer_->stats().shadowLookups;
  EXPECT_EQ(renderer_->stats().shadowBands, 0);
  EXPECT_EQ(lookups, 3) << "the reference: every receiver reads the map, the block too";
  const std::vector<uint8_t> parts = render(true, true);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_GE(renderer_->stats().shadowBands, 1) << "the long ground is drawn in parts";
  EXPECT_EQ(renderer_->stats().shadowLookups, 2) << "the ground's shadow cannot reach up onto the block";
  EXPECT_EQ(renderer_->stats().shadowBands, 2)
      << "both grounds read the map in part: the lower one only beyond the upper one's far end";

  auto isBackground = [](const std::vector<uint8_t>& px, size_t i) {
    return px[i] < 10 && px[i + 1] < 10 && px[i + 2] > 245;
  };
  int differing = 0, holes = 0, shaded = 0;
  for (size_t i = 0; i < parts.size(); i += 4) {
    bool differs = false, shade = false;
    for (size_t c = 0; c < 3; ++c) {
      differs |= parts[i + c] != whole[i + c];
      shade |= parts[i + c] + 30 < unshadowed[i + c];
    }
    differing += differs;
    holes += isBackground(parts, i) && !isBackground(whole, i);
    shaded += shade;
  }
  EXPECT_EQ(holes, 0) << "no pixel of the ground goes missing where its parts meet";
  EXPECT_LT(differing, 50) << "only a few edge pixels, where a cut meets the box's outline, change hands";
  EXPECT_GT(shaded, 300) << "the block's shadow still shows on the ground";
}

TEST_F(CullingRenderTest, GroundUnderGroundCastsOnlyTheEdgeWhoseShadowShowsAndLooksTheSame) {
  // The sun shines along the track (+x), as in a level: the deck's right end throws its shadow onto the
  // lower ground beyond it, whose top runs through the deck everywhere else.
  cameraAndSun({60, 90, 0});
  box("deck", {-5, -2.5f, 5}, {10, 3, 10}, {0.4f, 0.4f, 0.4f, 1});
  box("lower ground", {0, -4, 5}, {30, 2, 10}, {0.4f, 0.4f, 0.4f, 1});

  auto render = [&](bool plan) {
    renderer_->setShadowPlan(plan);
    draw();
    return pixels_;
  };
  const std::vector<uint8_t> whole = render(false);
  EXPECT_EQ(renderer_->stats().shadowCasters, 2) << "the reference draws both grounds whole";
  // The lower ground's top at z = 5 (15 m off) lies about 125 px below the middle; the deck ends at x = 0.
  auto shade = at(640 + 20, 485), lit = at(640 + 150, 485);
  EXPECT_LT(shade[0] + shade[1] + shade[2] + 60, lit[0] + lit[1] + lit[2]) << "the deck's edge shadow shows";
  const std::vector<uint8_t> planned = render(true);
  ASSERT_FALSE(HasFatalFailure());
  const RenderStats& s = renderer_->stats();
  EXPECT_EQ(s.shadowCasters, 1) << "the lower ground's shadow falls on nothing seen";
  EXPECT_EQ(s.cutCasters, 1) << "and only the deck's end is drawn into the map";

  int differing = 0;
  for (size_t i = 0; i < planned.size(); i += 4)
    for (size_t c = 0; c < 3; ++c)
      if (std::abs(planned[i + c] - whole[i + c]) > 2) {
        ++differing;
        break;
      }
  EXPECT_LT(differing, 20) << "the planned map shades the same pixels";
}

TEST_F(CullingRenderTest, SmallRoundMeshesAreDrawnCoarserAndLookTheSame) {
  cameraAndSun();
  auto round = [&](const char* name, const char* mesh, Vector3 pos, float size) {
    box(name, pos, {size, size, size}, {0.8f, 0.5f, 0.2f, 1})->mesh = mesh;
  };
  round("near ball", "sphere", {-2, 0, -4}, 2);   // about 600 px across
  round("far ball", "sphere", {2, 0, 30}, 0.6f);  // about 10 px across
  round("far limb", "capsule", {3, 0, 30}, 0.3f);
  box("ground", {0, -2, 20}, {20, 1, 40}, {0.4f, 0.4f, 0.4f, 1});

  auto render = [&](bool detail) {
    renderer_->setPrimitiveDetail(detail);
    draw();
    return pixels_;
  };
  const std::vector<uint8_t> full = render(false);
  EXPECT_EQ(renderer_->stats().coarseMeshes, 0);
  const std::vector<uint8_t> coarse = render(true);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(renderer_->stats().coarseMeshes, 2)
      << "the far ball and limb; the near ball keeps every triangle";
  int outline = 0, far = 0;
  double sum = 0;
  for (size_t i = 0; i < coarse.size(); i += 4) {
    bool flips = false;
    for (size_t c = 0; c < 3; ++c) {
      const int d = std::abs(coarse[i + c] - full[i + c]);
      flips |= d > 40;
      sum += d;
    }
    outline += flips;
    far += full[i] > 150 && full[i + 2] < 100 && (i / 4) % kW > 640;  // the far ball's and limb's orange
  }
  EXPECT_GT(far, 40) << "the far meshes are in the picture";
  EXPECT_LT(outline, 12) << "a few outline pixels change hands";
  EXPECT_LT(sum / static_cast<double>(coarse.size() / 4 * 3), 0.01) << "mean difference per channel";
}

TEST_F(CullingRenderTest, NearestSurfaceShowsWhenLayersOverlapAndFrameAfterFrame) {
  // Opaque meshes are drawn nearest first by their boxes, so a wide slab that holds the eye's x and z goes
  // before the strip lying on it; the strip must still show on top, and the slab where nothing covers it.
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform()->setPosition({0, 2, -10});
  camObj->transform()->setEulerAngles({10, 0, 0});
  camObj->AddComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
  box("slab", {0, -1.2f, 0}, {200, 1, 200}, {0.9f, 0.1f, 0.1f, 1});
  box("strip on it", {0, -1, 20}, {200, 1, 30}, {0.1f, 0.9f, 0.1f, 1});
  // See-through, in front of the right half: blended over what the depth of the opaque pass left.
  box("glass", {6, 1, -3}, {4, 4, 0.1f}, {1, 1, 1, 0.5f});
  for (int frame = 0; frame < 2; ++frame) {
    draw();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(renderer_->stats().occluders, 1)
        << "frame " << frame << ": the strip, which hides part of the slab shaded before it";
    auto strip = at(300, 340), slab = at(300, 700), sky = at(300, 20), glass = at(1100, 340);
    EXPECT_GT(strip[1], 120) << "frame " << frame << ": the strip shows over the slab under it";
    EXPECT_LT(strip[0], 60) << "frame " << frame;
    EXPECT_GT(slab[0], 120) << "frame " << frame << ": the slab shows in front of the strip";
    EXPECT_LT(slab[1], 60) << "frame " << frame;
    EXPECT_GT(sky[2], 200) << "frame " << frame << ": the background shows above the ground";
    EXPECT_GT(glass[0], 100) << "frame " << frame << ": the glass lightens the strip behind it";
    EXPECT_GT(glass[1], 150) << "frame " << frame << ": and the strip shows through it";
  }
}

TEST_F(CullingRenderTest, SmallMeshesWriteTheirDepthAsTheyShadeAndHideWhatIsDrawnAfter) {
  // Only meshes large on screen that may hide one shaded before them lay their depth in the pre-pass; the
  // rest write theirs as they are shaded. The ball is shaded before the wall behind it (nearest first): had
  // it left no depth, the wall would be painted over it.
  cameraAndSun();
  box("pebble", {1.5f, -1, -6}, {0.3f, 0.3f, 0.3f}, {0.2f, 0.2f, 0.9f, 1});
  MeshRenderer* ball = box("ball", {0, 0, 10}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
  ball->mesh = "sphere";
  box("wall", {0, 0, 30}, {100, 40, 1}, {0.1f, 0.9f, 0.1f, 1});
  for (int frame = 0; frame < 2; ++frame) {
    draw();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(renderer_->stats().meshes, 3) << "frame " << frame;
    EXPECT_EQ(renderer_->stats().occluders, 0)
        << "frame " << frame << ": the wall, behind the pebble and the ball, hides neither";
    auto ballPx = at(640, 360), wallPx = at(640 + 200, 360);
    EXPECT_GT(ballPx[0], 2 * ballPx[1]) << "frame " << frame << ": the ball shows in front of the wall";
    EXPECT_GT(wallPx[1], 2 * wallPx[0]) << "frame " << frame << ": the wall shows beside it";
  }
}

TEST_F(CullingRenderTest, TextureScaleAndOffsetLayThePictureOfTheWholeOverItsPieces) {
  // A 64 × 64 picture in four colours, one per quarter (top row first), with a gradient inside each so a
  // misplaced piece shows. Two pieces with the matching scale and offset must look like the whole.
  auto picture = std::make_shared<Texture>();
  picture->name = "quarters";
  picture->width = picture->height = 64;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool right = x >= 32, top = y < 32;
      const auto shade = static_cast<uint8_t>(100 + 2 * (x % 32) + (y % 32));
      const uint8_t r = right ? shade : 20, g = top ? shade : 20, b = right == top ? 200 : 20;
      picture->rgba.insert(picture->rgba.end(), {r, g, b, 255});
    }
  picture->version = 1;
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  camObj->transform()->setPosition({0, 0, -10});
  camObj->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
  // No sunlight and a white ambient: the picture's own colours.
  GameObject* sun = GameObject::Create("sun");
  auto* light = sun->AddComponent<Light>();
  light->intensity = 0;
  light->shadows = false;
  Light::setAmbientLight(Color::white());
  auto quad = [&](const char* name, Vector3 pos, Vector3 scale, Vector2 texScale, Vector2 texOffset) {
    MeshRenderer* r = box(name, pos, scale, Color::white());
    r->mesh = "quad";
    r->material.mainTexture = picture;
    r->material.mainTextureScale = texScale;
    r->material.mainTextureOffset = texOffset;
    return r->gameObject();
  };

  GameObject* whole = quad("whole", {0, 0, 0}, {8, 8, 1}, {1, 1}, {0, 0});
  draw();
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<uint8_t> wholePixels = pixels_;
  Destroy(whole);
  // The left quarter (x −4…−2) and the rest: u 0–0.25 and 0.25–1 of the whole.
  quad("left piece", {-3, 0, 0}, {2, 8, 1}, {0.25f, 1}, {0, 0});
  quad("right piece", {1, 0, 0}, {6, 8, 1}, {0.75f, 1}, {0.25f, 0});
  draw();
  ASSERT_FALSE(HasFatalFailure());
  int differing = 0;
  for (size_t i = 0; i < pixels_.size(); ++i) differing += std::abs(pixels_[i] - wholePixels[i]) > 2;
  EXPECT_LE(differing, 3 * kH) << "the pieces show the picture as the whole did, but for their seam";
  // The whole quad spans about 495 px around the centre: its top-right quarter is the top-right colours.
  auto topRight = at(640 + 120, 360 - 120), bottomLeft = at(640 - 120, 360 + 120);
  EXPECT_GT(topRight[0], 90);
  EXPECT_GT(topRight[1], 90);
  EXPECT_GT(topRight[2], 150);
  EXPECT_LT(bottomLeft[0], 40);
  EXPECT_LT(bottomLeft[1], 40);
  EXPECT_GT(bottomLeft[2], 150);

  // Only the top right quarter of the picture: v runs up, so that is offset (0.5, 0.5).
  for (GameObject* go : {GameObject::Find("left piece"), GameObject::Find("right piece")}) Destroy(go);
  quad("corner", {0, 0, 0}, {8, 8, 1}, {0.5f, 0.5f}, {0.5f, 0.5f});
  draw();
  ASSERT_FALSE(HasFatalFailure());
  for (auto [x, y] : {std::pair{640 - 200, 360 - 200}, {640 + 200, 360 + 200}, {640, 360}}) {
    auto p = at(x, y);
    EXPECT_GT(p[0], 90) << x << "," << y;
    EXPECT_GT(p[1], 90) << x << "," << y;
    EXPECT_GT(p[2], 150) << x << "," << y;
  }
}

}  // namespace
