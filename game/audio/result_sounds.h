#pragma once
// The results screens' sounds: the completion fanfare when the screen opens and one ding per
// star when the rating appears, rising in pitch. Effects-group one-shots, under the listener's
// master volume like every sound.

#include <memory>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/resources.h"
#include "game/audio/sfx_voices.h"

class ResultSounds;
/// What every ResultSounds shares across scene loads; a run starts it afresh.
struct ResultSoundsShared {
  engine::Ref<ResultSounds> mee;
};

class ResultSounds : public engine::Behaviour {
 public:
  std::shared_ptr<engine::AudioClip> completeClip;  ///< the fanfare of a finished level
  std::shared_ptr<engine::AudioClip> starClip;      ///< one star of the rating
  float volume = 0.7f;                              ///< loudness of both (0 to 1)
  float starGap = 0.15f;                            ///< seconds between the stars' dings
  int voices = 6;  ///< sounds that may play at once: the fanfare and five stars

  /// The results sounds that started last (null outside a results screen).
  static inline ResultSoundsShared shared;
  static inline engine::Ref<ResultSounds>& mee = shared.mee;

  /// The results screen opened on a finished level.
  static void levelCompleted();
  /// The rating of `stars` (1 to 5) appeared.
  static void rated(int stars);

  void Awake() override;

 private:
  SfxVoices oneShots_;
};
