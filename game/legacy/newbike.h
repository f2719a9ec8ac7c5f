#pragma once
// The older wheel-collider bikes that place their own wheel models every physics
// step. `newbike` (and its twin `newbikecopy`) throttle and brake from two
// immediate-mode buttons, pull themselves down with extra gravity and take air
// control from W, S, A and D; `newbike1` takes its throttle and lean from the
// ray-picking touch rig, limits its speed and leans by turning the body.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/rigidbody.h"
#include "engine/transform.h"
#include "engine/wheel_collider.h"

/// What every NewbikeRide shares across scene loads; a run starts it afresh.
struct NewbikeRideShared {
  bool isair = false;  ///< both wheels touched ground in the last physics step
};

template <class Self>
class NewbikeRide : public engine::Behaviour {
 public:
  // ---- settings ----
  engine::Ref<engine::Transform> CoM;         ///< its local position becomes the body's centre of mass
  engine::Ref<engine::WheelCollider> WheelF;  ///< front wheel
  engine::Ref<engine::WheelCollider> WheelR;  ///< rear wheel
  engine::Ref<engine::Transform> WFmesh;      ///< front wheel model
  engine::Ref<engine::Transform> WRmesh;      ///< rear wheel model
  std::vector<float> Gears{2.7f, 1.88f, 2.2f, 1.44f, 1.11f, 0.93f, 0.63f};  ///< gear ratios
  float Torque = 30;     ///< shift-down threshold of the engine speed
  float MaxTorque = 30;  ///< shift-up threshold of the engine speed
  float engtorque = 15;  ///< engine torque (N·m)
  float engrpm = 0;      ///< engine speed the gear choice reads (never updated here)
  float mass = 1600;     ///< extra-gravity mass and braking base

  // ---- state ----
  int currentgear = 0;
  int appropriategear = 0;
  float RotVal1 = 0;  ///< spin of the front wheel model (degrees)
  float RotVal2 = 0;  ///< spin of the rear wheel model (degrees)

  static inline NewbikeRideShared rideShared;
  static inline bool& isair = rideShared.isair;

  /// Picks the gear: up on the front wheel's speed, down on the rear's.
  void shiftgears();

  std::string validate() const override;

 protected:
  engine::Rigidbody* body() const { return this->gameObject()->template GetComponent<engine::Rigidbody>(); }
  float ratio() const;
  void setMotor(float torque);
  /// Physics-step steps shared by the family: wheel models on the ground, their spin, `isair`.
  void placeWheels();
};

class newbike : public NewbikeRide<newbike> {
 public:
  bool accelarate = false;  ///< set by the "Accelarate" button, for the rest of the scene
  bool brake = false;       ///< set by the "Brake" button, cleared after one braking frame

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnGUI() override;
};

class newbikecopy : public NewbikeRide<newbikecopy> {
 public:
  bool accelarate = false;  ///< set by the "Accelarate" button, for the rest of the scene
  bool brake = false;       ///< set by the "Brake" button, cleared after one braking frame

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnGUI() override;
};

/// What every newbike1 shares across scene loads; a run starts it afresh.
struct newbike1Shared {
  bool accelarate = false;  ///< throttle, copied from the touch rig every frame
};

class newbike1 : public NewbikeRide<newbike1> {
 public:
  float MaxSpeed = 200;          ///< no throttle at or above this speed
  float maxReverseSpeed = 30;    ///< brakes the wheels past this speed backwards
  float currentSpeed = 0;        ///< from the rear wheel's spin
  float deacclerationSpeed = 0;  ///< the counter-torque when coasting
  float inputValue = 1;          ///< throttle scale
  float tiltvalue = 10;          ///< lean rate (degrees per second)
  bool tiltLeft = false;
  bool tiltRight = false;

  static inline newbike1Shared shared;
  static inline bool& accelarate = shared.accelarate;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
};

extern template class NewbikeRide<newbike>;
extern template class NewbikeRide<newbikecopy>;
extern template class NewbikeRide<newbike1>;
