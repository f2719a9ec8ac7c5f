#pragma once
// Plays one clip once when its object starts (a stunt sound), through the
// AudioSource on the same object.

#include <memory>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/resources.h"

class justSound;
/// What every justSound shares across scene loads; a run starts it afresh.
struct justSoundShared {
  engine::Ref<justSound> mee;
};

class justSound : public engine::Behaviour {
 public:
  std::shared_ptr<engine::AudioClip> stuntSound;  ///< the clip to play
  /// The instance that started last.
  static inline justSoundShared shared;
  static inline engine::Ref<justSound>& mee = shared.mee;

  void Start() override;
};
