#include "game/audio/ride_sounds.h"

#include <algorithm>
#include <cmath>

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/rigidbody.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/audio/wheel_impact.h"
#include "game/ride/body_trigger_cs.h"
#include "game/ride/motorcycle_controller.h"

using namespace engine;

namespace {
// A front flip's chime sits a major third above the back flip's, so the two are told apart by ear.
constexpr float kFrontFlipPitch = 1.26f;
// A bouncer pressed by both wheels at once, or a block rattling, is one sound, not a burst.
constexpr float kPieceGap = 0.15f;
}  // namespace

Motorcycle_Controller* RideSounds::bike() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* m = t->gameObject()->GetComponent<Motorcycle_Controller>()) return m;
  return nullptr;
}

void RideSounds::Start() {
  mee = this;
  engine_ = gameObject()->AddComponent<AudioSource>();
  engine_->playOnAwake = false;
  engine_->loop = true;
  engine_->group = AudioGroup::Effects;
  engine_->clip = engineClip;
  enginePitch_ = idlePitch;
  engineVolume_ = idleVolume;
  engine_->pitch = enginePitch_;
  engine_->volume = engineVolume_;
  if (engineClip) engine_->Play();
  oneShots_.create(gameObject(), voices);
  Motorcycle_Controller* m = bike();
  if (!m) {
    Debug::LogError("RideSounds on \"" + name() + "\": no Motorcycle_Controller above it; the engine idles");
    return;
  }
  for (const Ref<Transform>& wheel : {m->frontWheel, m->rearWheel})
    if (Transform* w = wheel.get()) w->gameObject()->AddComponent<WheelImpact>()->sounds = this;
}

void RideSounds::stopEngine() {
  if (engineStopped_) return;
  engineStopped_ = true;
  if (AudioSource* e = engine_.get()) e->Stop();
}

void RideSounds::Update() {
  // The controller and the body trigger clear their flags when their ride starts; until each
  // has been seen clear it may still be the last ride's.
  if (!Motorcycle_Controller::crash) crashArmed_ = true;
  if (!BodyTriggerCs::finish) finishArmed_ = true;
  if (crashArmed_ && Motorcycle_Controller::crash && !crashHeard_) {
    crashHeard_ = true;
    stopEngine();
    oneShots_.play(crashClip, 1.0f);
  }
  if ((finishArmed_ && BodyTriggerCs::finish) || finished_) stopEngine();
  AudioSource* e = engine_.get();
  Motorcycle_Controller* m = bike();
  if (engineStopped_ || !e || !m) return;

  float spin = 0;
  if (Transform* w = m->rearWheel.get())
    if (auto* rb = w->gameObject()->GetComponent<Rigidbody>()) spin = std::fabs(rb->angularVelocity().z);
  const float revs = revSpin > 0 ? Mathf::Clamp01(spin / revSpin) : 0.0f;
  const bool throttle = m->throttleHeld() && Motorcycle_Controller::isControllable;
  float pitch = idlePitch + (revPitch - idlePitch) * revs;
  if (throttle) pitch += throttlePitch + (m->airborne() ? airWhine : 0.0f);
  const float volume =
      idleVolume + (revVolume - idleVolume) * Mathf::Clamp01(0.5f * revs + (throttle ? 0.5f : 0.0f));
  // Game time: a paused game holds the engine where it was (the master volume silences it).
  const float dt = Time::deltaTime();
  auto follow = [&](float& now, float target) {
    const float rate = target > now ? riseRate : fallRate;
    now += (target - now) * std::min(1.0f, rate * dt);
  };
  follow(enginePitch_, pitch);
  follow(engineVolume_, volume);
  e->pitch = enginePitch_;
  e->volume = engineVolume_;
}

void RideSounds::wheelImpact(float speed) {
  if (!(speed > kLandingSpeed) || Motorcycle_Controller::crash) return;
  const float now = Time::fixedTime();
  const float loud = landVolume * Mathf::Clamp01(speed / (hardLanding > 0 ? hardLanding : 1.0f));
  AudioSource* v = landingVoice_.get();
  if (landingAt_ >= 0 && now - landingAt_ <= kLandingWindow + 1e-4f) {
    // The other wheel, or a bounce of the same one: the landing's thud only grows.
    if (speed > landingSpeed_) {
      landingSpeed_ = speed;
      if (v && v->clip == landClip) v->volume = std::max(v->volume, loud);
    }
    return;
  }
  landingAt_ = now;
  landingSpeed_ = speed;
  // Harder landings sound deeper.
  landingVoice_ = oneShots_.play(landClip, loud, 1.15f - 0.3f * Mathf::Clamp01(speed / hardLanding));
}

void RideSounds::flipNotice(bool backFlip) {
  if (RideSounds* s = mee.get())
    s->oneShots_.play(s->flipClip, s->chimeVolume, backFlip ? 1.0f : kFrontFlipPitch);
}

void RideSounds::savePointNotice() {
  if (RideSounds* s = mee.get()) s->oneShots_.play(s->savePointClip, s->chimeVolume);
}

void RideSounds::finishCrossed() {
  if (RideSounds* s = mee.get()) {
    s->finished_ = true;
    s->stopEngine();
  }
}

void RideSounds::pieceSound(Piece piece, float strength) {
  RideSounds* s = mee.get();
  if (!s || !(strength > 0)) return;
  const int k = static_cast<int>(piece);
  const float now = Time::fixedTime();
  if (s->lastPiece_[k] >= 0 && now - s->lastPiece_[k] < kPieceGap) return;
  s->lastPiece_[k] = now;
  const std::shared_ptr<AudioClip>& clip = piece == Piece::Block    ? s->blockClip
                                           : piece == Piece::Spring ? s->springClip
                                                                    : s->bridgeClip;
  s->oneShots_.play(clip, s->pieceVolume * Mathf::Clamp01(strength));
}
