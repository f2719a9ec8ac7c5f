#pragma once
// The approach both turning pieces share: a delay after anything touches the
// piece, an object eases towards a target pose every frame for the rest of the
// scene. The pieces differ only in which object moves.

#include <string_view>

#include "engine/collider.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Transform;
}
struct TrackProbe;

namespace track {

/// A turning piece; the registered pieces choose what moves and call step() from their Update.
class PoseApproach : public engine::Behaviour {
 public:
  float duration = 1;  ///< approach rate (1/s): share of the gap closed per second of frame time
  float delay = 0;     ///< wait between a contact and the start of motion (s of game time)
  engine::Ref<engine::Transform> targetObj;  ///< the pose approached, read afresh every frame

  void OnCollisionEnter(const engine::Collision& col) override;
  /// Waits delay, then lets the motion run.
  engine::Routine delaytoRotate();

 protected:
  /// `type` is the registered name, used in log lines; it must outlive the component.
  explicit PoseApproach(std::string_view type) : type_(type) {}
  /// True once a wait is over (never cleared).
  bool started() const { return canRotate; }
  /// One frame of the approach of `mover` towards targetObj (skipped, logged once, without a target).
  void step(engine::Transform* mover);
  /// The registered name, for the pieces' own log lines.
  std::string_view logName() const { return type_; }

 private:
  friend struct ::TrackProbe;  // tests read the runtime state
  std::string_view type_;
  bool canRotate = false;  // set once a wait is over; never cleared
  bool reportedTargetObj_ = false;
};

}  // namespace track
