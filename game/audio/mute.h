#pragma once
// The mute switch: a tappable screen image that silences or restores all sound
// through the listener's master volume. The flag lives for the run only; the
// level screens consult it whenever they set the volume.

#include <memory>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/resources.h"

class mute;
/// What every mute shares across scene loads; a run starts it afresh.
struct muteShared {
  bool mute1 = false;
  engine::Ref<mute> Mee;
};

class mute : public engine::Behaviour {
 public:
  /// True while the player has muted the game.
  static inline muteShared shared;
  static inline bool& mute1 = shared.mute1;
  /// The switch that started last (the menu toggles sound through it).
  static inline engine::Ref<mute>& Mee = shared.Mee;

  std::shared_ptr<engine::Texture> muteTex;    ///< picture while sound is on
  std::shared_ptr<engine::Texture> unMuteTex;  ///< picture while sound is off
  /// The switch toggles on a press on its own object; false where the screen's tap table toggles
  /// it instead (the menu), so one press toggles once.
  bool ownPress = true;

  /// Mutes: flag set, master volume 0, the sound-off picture.
  void Mutefunc();
  /// Unmutes: flag cleared, master volume 1, the sound-on picture.
  void Unmutefunc();

  void Start() override;
  void OnMouseDown() override;

 private:
  void showPicture(const std::shared_ptr<engine::Texture>& tex);
};
