#pragma once
// A platform that, a delay after anything touches it, eases another object
// towards a target pose every frame for the rest of the scene.

#include "engine/object.h"
#include "game/track/pose_approach.h"

namespace engine {
class GameObject;
}

class AngleRotateTrigger : public track::PoseApproach {
 public:
  engine::Ref<engine::GameObject> objectToMove;  ///< the object that moves

  /// A platform that moves objectToMove.
  AngleRotateTrigger() : PoseApproach("AngleRotateTrigger") {}
  void Update() override;

 private:
  bool reportedObjectToMove_ = false;
};
