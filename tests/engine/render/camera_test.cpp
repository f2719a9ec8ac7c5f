/*
 * Checks which camera counts as the main one, how screen pixels and world points map onto each
 * other, and that scene text reaches the fields of render and audio components. The camera tests
 * build cameras in code and rely on a 1280 × 720 screen for their pixel numbers. The scene test
 * loads its objects from JSON and then finds them by tag or name. Removals take effect with a
 * frame, so one is run before the result is checked.
 */
#include "engine/camera.h"

#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/audio_source.h"
#include "engine/engine_fixture.h"
#include "engine/light.h"
#include "engine/mesh_renderer.h"
#include "engine/particle_system.h"
#include "engine/text_mesh.h"

namespace {

using namespace engine;

class CameraTest : public enginetest::EngineFixture {
 protected:
  // The tag and position are set before the Camera is added, so the camera never exists without
  // its tag.
  Camera* makeCamera(const std::string& name, const std::string& tag, Vector3 pos = {0, 0, -10}) {
    GameObject* go = GameObject::Create(name);
    go->tag = tag;
    go->transform()->setPosition(pos);
    return go->AddComponent<Camera>();
  }
};

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  // Created first but untagged, so being the oldest camera is not enough to become the main one.
  Camera* other = makeCamera("strip", "Untagged");
  Camera* first = makeCamera("cam1", "MainCamera");
  Camera* second = makeCamera("cam2", "MainCamera");
  EXPECT_EQ(Camera::main(), first);
  first->setEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  // A camera drops out when its object is inactive just as when it is itself disabled; only the
  // untagged one is left in the list.
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras().size(), 1u);
  EXPECT_EQ(Camera::allCameras()[0], other);
  first->setEnabled(true);
  EXPECT_EQ(Camera::main(), first);
  Destroy(first->gameObject());
  frames(1);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, ScreenPointsAndWorldPointsRoundTrip) {
  Camera* cam = makeCamera("cam", "MainCamera", {2, 1, -10});
  cam->transform()->setEulerAngles({10, 20, 0});
  // The second viewport starts at pixel (640, 180) and is 640 × 360 in size. The pixel (10, 700)
  // lies outside it, and the mapping must still hold there.
  for (Rect viewport : {Rect{0, 0, 1, 1}, Rect{0.5f, 0.25f, 0.5f, 0.5f}}) {
    cam->rect = viewport;
    for (Vector2 px : {Vector2{640, 360}, Vector2{10, 700}, Vector2{1200, 40}}) {
      Ray ray = cam->ScreenPointToRay(px);
      EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-4f);
      // Each point on a pixel's ray projects back to that pixel; 7 is just a distance along it.
      Vector3 back = cam->WorldToScreenPoint(ray.GetPoint(7));
      EXPECT_NEAR(back.x, px.x, 0.05f);
      EXPECT_NEAR(back.y, px.y, 0.05f);
      EXPECT_GT(back.z, cam->nearClipPlane);
      // The third value is the depth from the camera, and it has to come back as the same 12.
      Vector3 w = cam->ScreenToWorldPoint({px.x, px.y, 12});
      EXPECT_NEAR(cam->WorldToScreenPoint(w).z, 12, 1e-3f);
    }
  }
}

TEST_F(CameraTest, CentreRayLooksAlongForwardAndViewportIsInPixels) {
  Camera* cam = makeCamera("cam", "MainCamera", {0, 0, -10});
  Ray r = cam->ScreenPointToRay({640, 360});
  EXPECT_NEAR(r.direction.z, 1, 1e-5f);
  // Rays start on the near plane, not at the camera's own position.
  EXPECT_NEAR(r.origin.z, -10 + cam->nearClipPlane, 1e-4f);
  // A point above the view centre appears above the screen centre (origin lower left).
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 0}).y, 360);
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, 640);
  auto expectRect = [](Rect got, Rect want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.width, want.width, 0.01f);
    EXPECT_NEAR(got.height, want.height, 0.01f);
  };
  // 0.75 * 1280 = 960 and 0.25 * 1280 = 320.
  cam->rect = {0.75f, 0, 0.25f, 1};
  expectRect(cam->pixelRect(), {960, 0, 320, 720});
  // Across, 0.9 to 1.4 is cut at 1, leaving 0.1 * 1280 = 128 pixels; upwards, -0.5 to 0.5 is cut
  // at 0, leaving 360.
  cam->rect = {0.9f, -0.5f, 0.5f, 1};  // clipped to the screen
  expectRect(cam->pixelRect(), {1152, 0, 128, 360});
}

}  // namespace

namespace {

using namespace engine;

class RenderSceneFieldsTest : public enginetest::EngineFixture {};

TEST_F(RenderSceneFieldsTest, SceneFilesSetRenderAndAudioComponentsByFieldName) {
  loadScene(R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera",
     "components": [{"type": "Camera", "fieldOfView": 40, "backgroundColor": [1, 1, 1, 1], "rect": [0, 0, 0.5, 1]},
                    {"type": "AudioListener"}]},
    {"name": "menubg",
     "components": [{"type": "MeshRenderer", "mesh": "quad", "color": [1, 0, 0, 0.5], "castShadows": false}]},
    {"name": "sun", "components": [{"type": "Light", "lightType": "Point", "range": 4}]},
    {"name": "Loading", "components": [{"type": "TextMesh", "text": "Loading.", "anchor": "MiddleCenter"}]},
    {"name": "dirt", "components": [{"type": "ParticleSystem", "playOnAwake": false, "emissionRate": 50}]},
    {"name": "music", "components": [{"type": "AudioSource", "loop": true, "volume": 0.25}]}]})");
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->fieldOfView, 40);
  EXPECT_EQ(cam->rect, (Rect{0, 0, 0.5f, 1}));
  auto* mr = GameObject::Find("menubg")->GetComponent<MeshRenderer>();
  ASSERT_NE(mr, nullptr);
  // The text "quad" from the scene has been turned into the primitive it names.
  EXPECT_EQ(mr->primitive(), PrimitiveMesh::Quad);
  EXPECT_EQ(mr->material.color, (Color{1, 0, 0, 0.5f}));
  EXPECT_FALSE(mr->castShadows);
  EXPECT_EQ(GameObject::Find("Loading")->GetComponent<TextMesh>()->anchorKind(), TextAnchor::MiddleCenter);
  auto* ps = GameObject::Find("dirt")->GetComponent<ParticleSystem>();
  // `playOnAwake` is false in the scene, so nothing plays until Play is called.
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  auto* src = GameObject::Find("music")->GetComponent<AudioSource>();
  EXPECT_TRUE(src->loop);
  EXPECT_EQ(src->volume, 0.25f);
}

}  // namespace
