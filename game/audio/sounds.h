#pragma once
// The background music: one looping source on an object that survives scene
// loads. Keep it in a scene loaded once per run — each start adds a source.

#include <memory>

#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/resources.h"

class sounds : public engine::Behaviour {
 public:
  std::shared_ptr<engine::AudioClip> SoundClip;  ///< the music
  /// The source playing the music, made at start.
  static inline engine::Ref<engine::AudioSource> SoundSource;

  void Awake() override;
  void Start() override;
};
