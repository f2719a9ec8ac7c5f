/*
 * Awake comes before Start, so options::ensureLoaded has run and the object is kept across scene
 * loads before the music source is made.
 */
#include "game/audio/sounds.h"

#include "engine/game_object.h"
#include "game/options/game_options.h"

using namespace engine;

void sounds::Awake() {
  options::ensureLoaded();
  DontDestroyOnLoad(gameObject());
}

void sounds::Start() {
  AudioSource* src = gameObject()->AddComponent<AudioSource>();
  SoundSource = src;
  src->group = AudioGroup::Music;
  src->Stop();
  src->clip = SoundClip;
  src->Play();
  src->loop = true;
}
