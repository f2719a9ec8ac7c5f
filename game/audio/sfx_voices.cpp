/*
 * Shares a fixed set of audio sources among overlapping one-shot sounds. create fills the set and
 * must run before play, which otherwise finds no source and returns null.
 */
#include "game/audio/sfx_voices.h"

#include "engine/game_object.h"
#include "engine/math.h"

using namespace engine;

void SfxVoices::create(GameObject* owner, int count) {
  sources_.clear();
  if (!owner) return;
  // A count of 0 or -3 still yields one source.
  for (int i = 0; i < (count < 1 ? 1 : count); ++i) {
    AudioSource* s = owner->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = false;
    s->group = AudioGroup::Effects;
    sources_.emplace_back(s);
  }
}

AudioSource* SfxVoices::play(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, float delay) {
  if (!clip) return nullptr;
  AudioSource* pick = nullptr;
  for (auto& ref : sources_) {
    AudioSource* s = ref.get();
    if (!s) continue;
    if (!s->isPlaying()) {
      pick = s;
      break;
    }
    // Reached only while no silent source has been found; the earliest start wins, so starts at 4,
    // 2 and 3 pick the 2.
    if (!pick || s->startTime() < pick->startTime()) pick = s;
  }
  if (!pick) return nullptr;
  pick->Stop();
  pick->clip = clip;
  pick->volume = Mathf::Clamp01(volume);
  pick->pitch = pitch;
  pick->group = AudioGroup::Effects;
  pick->PlayDelayed(delay);
  return pick;
}

int SfxVoices::playing() const {
  int n = 0;
  for (auto& ref : sources_)
    if (ref && ref->isPlaying()) ++n;
  return n;
}
