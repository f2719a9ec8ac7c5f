#pragma once
// The player's bike: reads the four touch buttons (and the keyboard / gamepad)
// every frame, watches the frame's roll for flips, turns the held buttons into
// wheel impulses and lean forces every physics step, and turns the rider into a
// ragdoll once a crash has been signalled.

#include <memory>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/particle_system.h"
#include "engine/physics.h"
#include "engine/rigidbody.h"
#include "engine/screen_image.h"
#include "engine/transform.h"

/// What every Motorcycle_Controller shares across scene loads; a run starts it afresh.
struct Motorcycle_ControllerShared {
  bool crash = false;          ///< a crash has been signalled in this ride
  bool crashed = false;        ///< the crash sequence has run in this ride
  bool isControllable = true;  ///< the player controls the bike
  bool onGround = false;       ///< the last ground probe hit a collider tagged "Ground"
  int direction = 1;           ///< the bike faces +x
};

class Motorcycle_Controller : public engine::Behaviour {
 public:
  // ---- rig (every reference must be set by the bike asset) ----
  engine::Ref<engine::Rigidbody> body;                    ///< the frame
  engine::Ref<engine::Transform> frontFork;               ///< front fork body
  engine::Ref<engine::Transform> rearFork;                ///< swing arm body
  engine::Ref<engine::Transform> frontWheel;              ///< front wheel body with its collider
  engine::Ref<engine::Transform> rearWheel;               ///< rear wheel body with its collider
  engine::Ref<engine::Transform> hips;                    ///< the rider's pelvis
  engine::Ref<engine::Transform> leftHand;                ///< rider part held to the bar by a hinge joint
  engine::Ref<engine::Transform> rightHand;               ///< rider part held to the bar by a hinge joint
  engine::Ref<engine::Transform> leftFoot;                ///< rider part held to the peg by a hinge joint
  engine::Ref<engine::Transform> rightFoot;               ///< rider part held to the peg by a hinge joint
  engine::Ref<engine::ParticleSystem> dirt;               ///< dirt thrown up by the rear wheel
  engine::Ref<engine::ScreenImage> throttleTexture;       ///< touch area: throttle
  engine::Ref<engine::ScreenImage> brakeTexture;          ///< touch area: brake
  engine::Ref<engine::ScreenImage> leftTexture;           ///< touch area: lean back
  engine::Ref<engine::ScreenImage> rightTexture;          ///< touch area: lean forward
  engine::Ref<engine::ScreenImage> buttonDrive;           ///< sized at start (W/9 square)
  engine::Ref<engine::ScreenImage> buttonDriveBackwards;  ///< sized at start
  engine::Ref<engine::ScreenImage> buttonTurnRight;       ///< sized at start
  engine::Ref<engine::ScreenImage> buttonTurnLeft;        ///< sized at start

  // ---- tuning ----
  float speed = 160;                 ///< rear wheel's maximum angular velocity (rad/s)
  int frontTireSpeed = 0;            ///< front wheel's maximum angular velocity (rad/s)
  float inAirRotationSpeed = 10;     ///< frame spin when leaning in the air (rad/s)
  float ongroundRotationSpeed = 15;  ///< frame spin when leaning back on the ground (rad/s)
  bool stuntmode = false;            ///< no extra rider weight shift in the air / leaning forward
  bool is2D = false;                 ///< a crash keeps the rig's plane constraints

  // ---- shared state (live for the whole run) ----
  static inline Motorcycle_ControllerShared shared;
  static inline bool& crash = shared.crash;
  static inline bool& crashed = shared.crashed;
  static inline bool& isControllable = shared.isControllable;
  static inline bool& onGround = shared.onGround;
  static inline int& direction = shared.direction;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  /// The throttle was held at the last read of the controls (the engine's sound follows it).
  bool throttleHeld() const { return accelerate; }
  /// The last ground probe found nothing below the rear wheel.
  bool airborne() const { return inAir; }

 private:
  friend struct RideProbe;  // tests read the per-ride state
  void readControls();
  void detectFlips();
  void crashSequence();
  void showNotice(engine::GameObject* notice);
  bool rigComplete() const;
  engine::Rigidbody* bodyOf(const engine::Ref<engine::Transform>& t) const;

  bool accelerate = false;
  bool brake = false;
  bool left = false;
  bool right = false;
  bool inAir = false;
  bool flip = false;
  engine::RaycastHit hit;
  engine::Ref<engine::GameObject> backFlipObj;
  engine::Ref<engine::GameObject> frontFlipObj;
  engine::Ref<engine::ScreenImage> backFlipText;
  engine::Ref<engine::ScreenImage> frontFlipText;
  bool reportedRig = false;
  // A noticed flip counts toward the ride's stats only as a stunt: turned over in the air, outside a
  // loop stretch, and the ride still uncrashed a second after the notice (a crash tumble is none).
  void countFlips();
  bool flipInAir = false;   // the upside-down window of the current turn was passed in the air
  int pendingFlip = 0;      // 1 back, -1 front, 0 none: noticed, not yet counted
  float pendingFlipAt = 0;  // game time of that notice (s)
};
