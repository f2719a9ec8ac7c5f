#pragma once
// A track filler: every contact sends another object along one world axis to
// a reference object's coordinate on it, with a springy ease.

#include <string>

#include "engine/collider.h"
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class GameObject;
}

class TrackFill : public engine::Behaviour {
 public:
  std::string axisToMove;                        ///< "x", "y" or "z": the world axis of the move
  engine::Ref<engine::GameObject> objectToMove;  ///< the object that moves
  engine::Ref<engine::GameObject> refObject;     ///< whose world coordinate on that axis is the goal
  float timeTravel = 1;                          ///< duration of the move (s of game time)

  void Start() override;
  void OnCollisionEnter(const engine::Collision& col) override;

 private:
  bool reportedObjectToMove_ = false;
  bool reportedRefObject_ = false;
};
