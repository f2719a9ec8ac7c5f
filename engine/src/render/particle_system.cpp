#include "engine/particle_system.h"

#include <algorithm>
#include <cmath>

#include "core/live_list.h"
#include "engine/transform.h"

namespace engine {

namespace {
constexpr float kGravity = -9.81f;
// Emission catches up at most this long after a stall, so a hitch never bursts hundreds of particles.
constexpr float kMaxStep = 0.1f;
}  // namespace

void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  emitDebt_ = 0;
}

void ParticleSystem::Stop() { playing_ = false; }
void ParticleSystem::Clear() { particles_.clear(); }

float ParticleSystem::nextRandom() {
  // xorshift32: a private stream, so drawing particles never disturbs the game's shared random source.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::simulate(float dt) {
  if (dt <= 0) return;
  dt = std::min(dt, kMaxStep);
  Vector3 gravity{0, kGravity * gravityModifier, 0};
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_ || emissionRate <= 0 || startLifetime <= 0) return;

  emitDebt_ += emissionRate * dt;
  const Transform* t = transform();
  Vector3 origin = t->position();
  Quaternion rot = t->rotation();
  float spread = std::tan(Mathf::Clamp(spreadAngle, 0, 89) * Mathf::Deg2Rad);
  while (emitDebt_ >= 1) {
    emitDebt_ -= 1;
    if (static_cast<int>(particles_.size()) >= maxParticles) continue;
    // A uniform point on the cone's cap, then along the emitter's forward.
    float a = nextRandom() * 2 * Mathf::PI, r = std::sqrt(nextRandom()) * spread;
    Vector3 dir = rot * Vector3{std::cos(a) * r, std::sin(a) * r, 1}.normalized();
    float life = startLifetime * (0.75f + 0.5f * nextRandom());
    particles_.push_back({origin, dir * startSpeed, 0, life});
  }
}

const std::vector<ParticleSystem*>& ParticleSystem::all() { return liveList<ParticleSystem>().items(); }

void ParticleSystem::OnEnable() {
  joinLive(this);
  if (playOnAwake) Play();
}
void ParticleSystem::OnDisable() {
  leaveLive(this);
  Stop();
  Clear();
}
ParticleSystem::~ParticleSystem() { leaveLive(this); }

}  // namespace engine
