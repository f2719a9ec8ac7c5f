#pragma once
// A dangerous track piece: a wheel hitting it switches its warning light on.

#include "engine/collider.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/transform.h"

class DangerAlert : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> dangerLight;  ///< the warning light, hidden until a wheel hits
  engine::Ref<engine::Transform> refObject;    ///< where the light goes when it comes on

  void Start() override;
  void OnCollisionEnter(const engine::Collision& col) override;
};
