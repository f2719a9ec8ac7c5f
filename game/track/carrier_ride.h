#pragma once
// The ride both carriers share: a wheel raises the back gate, the carrier steps
// along one of its own axes past its stop marker and drops the front gate. What
// differs between the flat carrier and the lift is data (CarrierAxis).

#include <string_view>

#include "engine/collider.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class GameObject;
}
struct TrackProbe;

namespace track {

/// What sets one kind of carrier apart: its name in log lines, the axis it measures and its step.
struct CarrierAxis {
  std::string_view type;             ///< registered name, used in log lines
  float engine::Vector3::*measured;  ///< world coordinate compared with the marker's (m)
  engine::Vector3 step;              ///< move per counted frame in the carrier's own axes (m)
  std::string_view stuck;            ///< what the log says happens when the marker is missing
};

/// A carrier platform; the registered carriers pick its axis.
class CarrierRide : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> backGate;   ///< gate raised when the ride starts
  engine::Ref<engine::GameObject> frontGate;  ///< gate lowered when the carrier arrives
  engine::Ref<engine::GameObject> targetObj;  ///< stop marker; only its measured coordinate counts
  float posToIncrease = 0;                    ///< how far each gate travels (m)

  void OnCollisionEnter(const engine::Collision& col) override;
  void Update() override;
  /// Waits 2 s of game time, then starts counting frames and raises the back gate.
  engine::Routine delaytoMove();

 protected:
  /// `axis` must outlive the component (the carriers pass constants).
  explicit CarrierRide(const CarrierAxis& axis) : axis_(axis) {}

 private:
  friend struct ::TrackProbe;  // tests read the runtime state
  const CarrierAxis& axis_;
  bool collidedOnce = false;   // the first wheel contact happened; later ones are ignored
  bool canMove = false;        // the wait is over
  int count = 0;               // frames counted since canMove was set
  bool frontGateOpen = false;  // the front gate's drop was requested (once)
  bool reportedBackGate_ = false;
  bool reportedFrontGate_ = false;
  bool reportedTargetObj_ = false;
};

}  // namespace track
