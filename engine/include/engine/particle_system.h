#pragma once
// ParticleSystem: camera-facing particles emitted from its transform (the
// emitter) along the emitter's forward within a cone. Particles live in world
// space and run on scaled game time; headless runs keep only the play state.

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

/// One live particle.
struct Particle {
  Vector3 position;    ///< world position (m)
  Vector3 velocity;    ///< m/s
  float age = 0;       ///< seconds since it was emitted
  float lifetime = 1;  ///< seconds it lives
};

/// Emits and simulates billboard particles.
class ParticleSystem : public Component {
 public:
  float emissionRate = 20;                   ///< particles per second while playing
  Color startColor{0.45f, 0.33f, 0.22f, 1};  ///< particle colour (alpha fades out with age)
  float startSize = 0.25f;                   ///< particle width (m)
  float startLifetime = 0.8f;                ///< seconds a particle lives
  float startSpeed = 2;                      ///< initial speed along the emitter's forward (m/s)
  float spreadAngle = 25;                    ///< half-angle of the emission cone (degrees)
  float gravityModifier = 0.5f;              ///< share of gravity that pulls the particles
  int maxParticles = 300;                    ///< live particle cap
  bool playOnAwake = true;                   ///< starts playing when enabled

  /// Starts emitting (no effect when already playing).
  void Play();
  /// Stops emitting; live particles finish their lives.
  void Stop();
  /// Removes every live particle.
  void Clear();
  /// True between Play and Stop.
  bool isPlaying() const { return playing_; }
  /// Live particles (world space).
  const std::vector<Particle>& particles() const { return particles_; }

  /// Advances emission and motion by dt seconds of game time (the renderer calls it each frame).
  void simulate(float dt);

  /// Every enabled particle system on an active object.
  static const std::vector<ParticleSystem*>& all();

  void OnEnable() override;   ///< joins the list; plays when playOnAwake
  void OnDisable() override;  ///< stops, clears and leaves the list
  ~ParticleSystem() override;

 private:
  float nextRandom();  // [0, 1)
  std::vector<Particle> particles_;
  float emitDebt_ = 0;  // fractional particles owed
  uint32_t rng_ = 0x9e3779b9u;
  bool playing_ = false;
};

}  // namespace engine
