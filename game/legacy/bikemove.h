#pragma once
// The older wheel-collider bikes driven by static throttle and brake flags (the
// touch rigs write them): a car-style gearbox on the front wheel, extra gravity,
// accelerometer lean, a level timer, fail and finish handling and four buttons.
// `bikemove` reads the lean rigs and shows the time and speed; `bikemove_3` takes
// Space for the throttle, leans on the accelerometer's x and coasts to a stop.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/rigidbody.h"
#include "engine/screen_text.h"
#include "engine/wheel_collider.h"

/// What every BikemoveRide shares across scene loads; a run starts it afresh.
struct BikemoveRideShared {
  bool accelarate = false;    ///< throttle held
  bool brake = false;         ///< brake requested (cleared once applied)
  int levecompletecheck = 1;  ///< number of the next legacy level
};

template <class Self>
class BikemoveRide : public engine::Behaviour {
 public:
  // ---- settings ----
  engine::Ref<engine::WheelCollider> frontwheel;  ///< front wheel
  engine::Ref<engine::WheelCollider> rearwheel;   ///< rear wheel
  std::vector<float> gearratio;                   ///< gear ratios, gear 0 first
  float engtorque = 600;                          ///< engine torque (N·m)
  float maxengrpm = 3000;                         ///< shift up at or above this engine speed (rpm)
  float minengrpm = 1000;                         ///< shift down at or below this engine speed (rpm)
  float mass = 10000;                             ///< braking base: the rear brake torque is half of it
  float tiltvalue = 50;                           ///< accelerometer lean gain

  // ---- state ----
  int currentgear = 0;
  float engrpm = 0;                     ///< front wheel rpm × current ratio
  float timer = 0;                      ///< s since the scene started
  engine::Ref<engine::ScreenText> tex;  ///< the "Time" text, looked up every frame
  bool levelfail = false;               ///< fell off the world
  bool isfinish = false;                ///< crossed the finish
  bool nextlevel = false;               ///< show "NEXT LEVEL"
  bool rrvalue = false;                 ///< the right lean flag this frame
  bool Lrvalue = false;                 ///< the left lean flag this frame
  int appropriategear = 0;              ///< scratch value of the gear choice

  static inline BikemoveRideShared shared;
  static inline bool& accelarate = shared.accelarate;
  static inline bool& brake = shared.brake;
  static inline int& levecompletecheck = shared.levecompletecheck;

  /// Picks the gear for the current engine speed.
  void shiftgears();

  std::string validate() const override;
  void Start() override;
  void Update() override;
  void OnGUI() override;
  void OnTriggerEnter(engine::Collider* other) override;

 protected:
  engine::Rigidbody* body() const { return this->gameObject()->template GetComponent<engine::Rigidbody>(); }
  void setMotor(float torque);

 private:
  bool counted_ = false;
};

class bikemove : public BikemoveRide<bikemove> {
 public:
  static constexpr bool kThree = false;
  engine::Ref<engine::ScreenText> speedtext;  ///< the "speed" text, looked up every frame
};

class bikemove_3 : public BikemoveRide<bikemove_3> {
 public:
  static constexpr bool kThree = true;
};

extern template class BikemoveRide<bikemove>;
extern template class BikemoveRide<bikemove_3>;
