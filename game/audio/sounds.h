#pragma once
// The background music: one looping source on an object that survives scene
// loads. Keep it in a scene loaded once per run — each start adds a source.

#include <memory>

#include "engine/audio_source.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/resources.h"

/// What every sounds shares across scene loads; a run starts it afresh.
struct soundsShared {
  engine::Ref<engine::AudioSource> SoundSource;
};

class sounds : public engine::Behaviour {
 public:
  std::shared_ptr<engine::AudioClip> SoundClip;  ///< the music
  /// The source playing the music, made at start.
  static inline soundsShared shared;
  static inline engine::Ref<engine::AudioSource>& SoundSource = shared.SoundSource;

  void Awake() override;
  void Start() override;
};
