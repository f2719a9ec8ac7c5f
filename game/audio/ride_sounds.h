#pragma once
// The sounds of a ride, on an object of the bike rig: an engine loop whose pitch and loudness
// follow the rear wheel's spin and the throttle, landing thuds, the crash, the chimes of the
// flip and save-point notices, and the small sounds of the track pieces that move. Everything
// here only listens to the ride: nothing it does reaches the physics, the notices or the
// timers, so a recorded ride plays out the same with or without it. Every sound is an
// effects-group source, so the listener's master volume (mute, pause, help) covers it.

#include <memory>

#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "game/audio/sfx_voices.h"

class Motorcycle_Controller;

class RideSounds;
/// What every RideSounds shares across scene loads; a run starts it afresh.
struct RideSoundsShared {
  engine::Ref<RideSounds> mee;
};

class RideSounds : public engine::Behaviour {
 public:
  std::shared_ptr<engine::AudioClip> engineClip;     ///< the engine loop
  std::shared_ptr<engine::AudioClip> landClip;       ///< a wheel landing
  std::shared_ptr<engine::AudioClip> crashClip;      ///< the rider's body hit
  std::shared_ptr<engine::AudioClip> flipClip;       ///< with the back- and front-flip notices
  std::shared_ptr<engine::AudioClip> savePointClip;  ///< with the save-point notice
  std::shared_ptr<engine::AudioClip> blockClip;      ///< a dropped block hitting something
  std::shared_ptr<engine::AudioClip> springClip;     ///< a bouncer pushing
  std::shared_ptr<engine::AudioClip> bridgeClip;     ///< a bridge starting to collapse

  float idlePitch = 0.8f;       ///< engine pitch with the rear wheel still
  float revPitch = 2.0f;        ///< engine pitch with the rear wheel spinning at revSpin
  float revSpin = 60;           ///< rear-wheel spin at full revs (rad/s)
  float throttlePitch = 0.15f;  ///< extra pitch while the throttle is held
  float airWhine = 0.3f;        ///< extra pitch while the throttle is held in the air
  float idleVolume = 0.3f;      ///< engine loudness at idle (0 to 1)
  float revVolume = 0.55f;      ///< engine loudness at full revs under throttle (0 to 1)
  float riseRate = 6;           ///< how fast the engine follows a rise (share of the gap per second)
  float fallRate = 2.5f;        ///< how fast it follows a fall
  float landVolume = 0.9f;      ///< loudness of the hardest landing (0 to 1)
  float hardLanding = 7;        ///< wheel impact speed of the loudest landing (m/s)
  float chimeVolume = 0.6f;     ///< loudness of the notice chimes
  float pieceVolume = 0.6f;     ///< loudness of the track pieces' sounds at full strength
  int voices = 6;               ///< one-shot sounds that may play at once

  /// Wheel impacts slower than this (m/s) are rolling, not landing.
  static constexpr float kLandingSpeed = 1;
  /// Impacts within this time (s of the physics clock) of a landing's first are the same landing.
  static constexpr float kLandingWindow = 0.1f;

  /// The ride's sounds that started last (null outside a ride).
  static inline RideSoundsShared shared;
  static inline engine::Ref<RideSounds>& mee = shared.mee;

  /// Which moving track piece makes a sound.
  enum class Piece { Block, Spring, Bridge };

  /// The back-flip (true) or front-flip notice is shown.
  static void flipNotice(bool backFlip);
  /// The save-point notice is shown.
  static void savePointNotice();
  /// A wheel crossed the finish line: the engine stops.
  static void finishCrossed();
  /// A track piece moved or hit something; `strength` 0 to 1 scales its loudness.
  static void pieceSound(Piece piece, float strength);
  /// A wheel of this bike began a contact at `speed` (m/s along the contact normal).
  void wheelImpact(float speed);

  void Start() override;
  void Update() override;

 private:
  Motorcycle_Controller* bike() const;
  void stopEngine();

  engine::Ref<engine::AudioSource> engine_;
  SfxVoices oneShots_;
  float enginePitch_ = 0;
  float engineVolume_ = 0;
  bool engineStopped_ = false;
  bool crashArmed_ = false;   // the crash flag has been seen clear in this ride
  bool finishArmed_ = false;  // so has the body trigger's finish flag
  bool crashHeard_ = false;
  bool finished_ = false;
  float landingAt_ = -1;    // physics clock at the current landing's first impact
  float landingSpeed_ = 0;  // its hardest impact so far
  engine::Ref<engine::AudioSource> landingVoice_;
  float lastPiece_[3] = {-1, -1, -1};  // physics clock of each piece kind's last sound
};
