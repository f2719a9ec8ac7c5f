#include "game/audio/sounds.h"

#include "engine/game_object.h"

using namespace engine;

void sounds::Awake() { DontDestroyOnLoad(gameObject()); }

void sounds::Start() {
  AudioSource* src = gameObject()->AddComponent<AudioSource>();
  SoundSource = src;
  src->group = AudioGroup::Music;
  src->Stop();
  src->clip = SoundClip;
  src->Play();
  src->loop = true;
}
