#pragma once
// A small notice over every screen for a few seconds: the game's progress is not
// being saved in this run (the preference store could not be opened, or a ride's
// records could not be written). Shown once a run; it goes by itself.

#include "engine/component.h"

class notSavedNotice : public engine::Behaviour {
 public:
  /// How long the notice stays up (s, unscaled: a paused game still shows it).
  static constexpr double kSeconds = 6;
  /// Its text.
  static constexpr const char* kText = "PROGRESS IS NOT BEING SAVED";

  void Start() override;
  void OnGUI() override;

 private:
  double shownAt_ = -1;
};
