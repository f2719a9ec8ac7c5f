/*
 * Tracks what each sound source is meant to be doing from the clock and the clip's length, without
 * consulting a sound device. PlayDelayed records a start time and rate, from which isPlaying and
 * time work out their answers; Stop withdraws the request. The listener's volumes and the log of
 * plays sit in the current context, so an engine must be current to use them.
 */
#include "engine/audio_source.h"

#include <cmath>

#include "core/live_list.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace engine {

namespace {
// The listener's gains and the record of plays: one set per run.
struct MixState final : ModuleState {
  float masterVolume = 1;
  float groupVolume[2] = {1, 1};
  std::deque<AudioSource::PlayRecord> history;
  uint64_t dropped = 0;  // plays the history no longer holds
};
MixState& mix() { return context().module<MixState>(); }
float clampVolume(float v) { return std::isfinite(v) ? Mathf::Clamp01(v) : 0.0f; }
double now() { return Time::unscaledTime(); }
std::deque<AudioSource::PlayRecord>& history() { return mix().history; }
std::string pathOf(GameObject* go) {
  std::string p = go->name;
  for (Transform* t = go->transform()->parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
  return p;
}
}  // namespace

float AudioSource::playRate(float pitch) {
  // Infinity and NaN fall back to normal speed; 10 becomes 4 and 0 becomes 0.25, so a length can
  // be divided by the result.
  return std::isfinite(pitch) ? Mathf::Clamp(pitch, 0.25f, 4.0f) : 1.0f;
}
const std::deque<AudioSource::PlayRecord>& AudioSource::playHistory() { return history(); }
uint64_t AudioSource::playsDropped() { return mix().dropped; }
void AudioSource::clearPlayHistory() {
  history().clear();
  mix().dropped = 0;
}

float AudioListener::volume() { return mix().masterVolume; }
void AudioListener::setVolume(float v) { mix().masterVolume = clampVolume(v); }
// The mask keeps the index at 0 or 1, inside the two-entry array, whatever number the group holds.
float AudioListener::groupVolume(AudioGroup g) { return mix().groupVolume[static_cast<int>(g) & 1]; }
void AudioListener::setGroupVolume(AudioGroup g, float v) {
  mix().groupVolume[static_cast<int>(g) & 1] = clampVolume(v);
}
float AudioListener::effectiveVolume(const AudioSource& s) {
  if (s.mute) return 0;
  return clampVolume(s.volume) * groupVolume(s.group) * mix().masterVolume;
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(float delaySeconds) {
  ++serial_;
  if (!clip) {
    requested_ = false;
    Debug::LogWarning("AudioSource on \"" + gameObject()->name + "\": Play with no clip");
    return;
  }
  requested_ = true;
  startTime_ = now() + (std::isfinite(delaySeconds) && delaySeconds > 0 ? delaySeconds : 0.0);
  startRate_ = playRate(pitch);
  PlayRecord r;
  r.time = now();
  r.gameTime = Time::timeAsDouble();
  r.object = pathOf(gameObject());
  r.clip = clip->name;
  r.pitch = startRate_;
  r.gain = AudioListener::effectiveVolume(*this);
  r.loop = loop;
  r.group = group;
  auto& h = history();
  if (h.size() >= kPlayHistory) {
    h.pop_front();
    ++mix().dropped;
  }
  h.push_back(std::move(r));
}

void AudioSource::Stop() {
  // A source with nothing requested keeps its serial, so a repeated Stop changes nothing.
  if (requested_) ++serial_;
  requested_ = false;
}

bool AudioSource::isPlaying() const {
  if (!requested_ || !clip) return false;
  if (loop) return true;
  // A pending delay counts as playing, since startTime_ is still ahead. A 3 s clip at rate 1.5
  // ends 2 s after its start.
  return now() < startTime_ + clip->length / startRate_;
}

float AudioSource::time() const {
  if (!isPlaying()) return 0;
  double elapsed = now() - startTime_;
  if (elapsed <= 0) return 0;
  elapsed *= startRate_;  // seconds of the clip, not of the listener
  // At rate 2, 2.5 s into a 2 s loop is 5 s of clip, which wraps to 1 s. A zero length is kept out
  // because fmod by 0 gives NaN.
  if (loop && clip->length > 0) elapsed = std::fmod(elapsed, static_cast<double>(clip->length));
  return static_cast<float>(elapsed);
}

const std::vector<AudioSource*>& AudioSource::all() { return liveList<AudioSource>().items(); }

void AudioSource::OnEnable() {
  joinLive(this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  leaveLive(this);
}

// The live list holds plain pointers, so the source must be off it before its memory goes, even if
// OnDisable did not run.
AudioSource::~AudioSource() { leaveLive(this); }

}  // namespace engine
