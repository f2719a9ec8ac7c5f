#pragma once
// The move both track fillers share: every contact sends another object along
// one world axis to a reference object's coordinate on it. The fillers differ
// only in their ease (FillEase).

#include <string>
#include <string_view>

#include "engine/collider.h"
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class GameObject;
}

namespace track {

/// What sets one kind of filler apart: its name in log lines and the ease of its move.
struct FillEase {
  std::string_view type;  ///< registered name, used in log lines
  const char* easetype;   ///< tween easing name; nullptr for the tween facility's default
};

/// A track filler; the registered fillers pick its ease.
class FillMove : public engine::Behaviour {
 public:
  std::string axisToMove;                        ///< "x", "y" or "z": the world axis of the move
  engine::Ref<engine::GameObject> objectToMove;  ///< the object that moves
  engine::Ref<engine::GameObject> refObject;     ///< whose world coordinate on that axis is the goal
  float timeTravel = 1;                          ///< duration of the move (s of game time)

  void Start() override;
  void OnCollisionEnter(const engine::Collision& col) override;

 protected:
  /// `ease` must outlive the component (the fillers pass constants).
  explicit FillMove(const FillEase& ease) : ease_(ease) {}

 private:
  const FillEase& ease_;
  bool reportedObjectToMove_ = false;
  bool reportedRefObject_ = false;
};

}  // namespace track
