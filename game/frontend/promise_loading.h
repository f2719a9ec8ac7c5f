#pragma once
// An animated loading screen: a picture fades out (then the camera turns white
// and the text black), a logo fades in, the object spins 3 degrees a frame and
// "Loading." counts up to three dots.

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/text_mesh.h"

class PromiseLoading : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> zeltologo;  ///< the logo that fades in
  engine::Ref<engine::GameObject> plystore;   ///< the picture that fades out at start
  engine::Ref<engine::TextMesh> loadingTxt;   ///< the "Loading." text
  engine::Ref<engine::Camera> thisCam;        ///< the camera whose background turns white

  /// Camera background white, text black.
  void changeCamColor();
  /// Adds a dot to the text; past 10 characters it reads "Loading." again.
  void loadingprogress();

  void Awake() override;
  void Update() override;
};
