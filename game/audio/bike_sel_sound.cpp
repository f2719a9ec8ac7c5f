/*
 * Both clips share the object's one AudioSource, so each call swaps its clip in before playing.
 */
#include "game/audio/bike_sel_sound.h"

#include "engine/audio_source.h"
#include "engine/debug.h"
#include "engine/game_object.h"

using namespace engine;

void bikeSelSound::Start() { mee = this; }

void bikeSelSound::playBikeSound() { play(nextBikeSound); }

void bikeSelSound::playLevelSound() { play(nextLevelSound); }

void bikeSelSound::play(const std::shared_ptr<AudioClip>& clip) {
  // Looked up on every call, so no pointer is kept that could go stale.
  auto* src = GetComponent<AudioSource>();
  if (!src) {
    Debug::LogError("bikeSelSound: object " + name() + " has no AudioSource");
    return;
  }
  src->clip = clip;
  src->Play();
}
