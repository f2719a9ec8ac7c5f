#pragma once
// The side-on chase camera of the older levels that have no follow camera of
// their own: it eases towards a fixed offset from the bike and looks a little
// ahead of it, never turning with the bike, so flips read on screen.

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/transform.h"

class legacyFollowCam : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;  ///< what it follows; null: the camera stays put
  engine::Vector3 offset{2, 2.5f, -11};   ///< camera position relative to the target (m)
  engine::Vector3 lookAhead{3, 0.5f, 0};  ///< the point looked at, relative to the target (m)
  float smooth = 4;                       ///< blend rate (1/s)

  void Start() override;
  void LateUpdate() override;
};
