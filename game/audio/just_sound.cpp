/*
 * On start, publishes itself in mee, then plays its clip through the object's AudioSource, or logs
 * an error if there is none.
 */
#include "game/audio/just_sound.h"

#include "engine/audio_source.h"
#include "engine/debug.h"
#include "engine/game_object.h"

using namespace engine;

void justSound::Start() {
  mee = this;
  if (auto* src = GetComponent<AudioSource>()) {
    src->clip = stuntSound;
    src->Play();
  } else {
    Debug::LogError("justSound: object " + name() + " has no AudioSource");
  }
  Debug::Log("bbbbbbbbbbbbbbbbbb");
}
