#pragma once
// A small set of effects-group sources on one object for one-shot sounds. At most that many
// play at once: a new sound takes a silent source, or else the one that started longest ago
// (a fading tail matters least), so a burst of contacts never piles up.

#include <memory>
#include <vector>

#include "engine/audio_source.h"
#include "engine/object.h"
#include "engine/resources.h"

namespace engine {
class GameObject;
}

class SfxVoices {
 public:
  /// Adds `count` (at least 1) sources to `owner`, none playing on awake.
  void create(engine::GameObject* owner, int count);
  /// Plays `clip` once at `volume` (0 to 1, under the effects gain) and `pitch`, after `delay`
  /// seconds of real time; returns the source it took, or nullptr (no clip, no sources).
  engine::AudioSource* play(const std::shared_ptr<engine::AudioClip>& clip, float volume, float pitch = 1,
                            float delay = 0);
  /// How many of the sources are playing now.
  int playing() const;

 private:
  std::vector<engine::Ref<engine::AudioSource>> sources_;
};
