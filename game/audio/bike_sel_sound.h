#pragma once
// The menu's click sounds for turning the level page and changing the shown
// bike, played through the AudioSource on the same object.

#include <memory>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/resources.h"

class bikeSelSound;
/// What every bikeSelSound shares across scene loads; a run starts it afresh.
struct bikeSelSoundShared {
  engine::Ref<bikeSelSound> mee;
};

class bikeSelSound : public engine::Behaviour {
 public:
  std::shared_ptr<engine::AudioClip> nextBikeSound;   ///< changing the shown bike
  std::shared_ptr<engine::AudioClip> nextLevelSound;  ///< turning the level-selection page
  /// The instance that started last; the menu plays through it.
  static inline bikeSelSoundShared shared;
  static inline engine::Ref<bikeSelSound>& mee = shared.mee;

  /// Plays nextBikeSound from the beginning.
  void playBikeSound();
  /// Plays nextLevelSound from the beginning.
  void playLevelSound();

  void Start() override;

 private:
  void play(const std::shared_ptr<engine::AudioClip>& clip);
};
