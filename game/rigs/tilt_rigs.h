#pragma once
// Press-and-hold objects of the older levels: a flag is set while the player
// presses on the object (or holds its key) and cleared on the release — and when
// the object goes away under a held finger, so no flag outlives its button.

#include "engine/component.h"
#include "game/state/rig_flags.h"

/// Brakes `bikemove` (Down key or the left trigger on a desktop).
class stop : public engine::Behaviour {
 public:
  void Update() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  void OnDisable() override;
  void OnDestroy() override;
};

/// Leans `bikemove` left (Left key, d-pad left).
class tiltleft : public engine::Behaviour {
 public:
  static inline tiltleftShared& shared = tiltleftFlags;
  static inline bool& leftrot = shared.leftrot;
  void Update() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  void OnDisable() override;
  void OnDestroy() override;
};

/// Leans `bikemove` right (Right key, d-pad right).
class tiltrigth : public engine::Behaviour {
 public:
  static inline tiltrigthShared& shared = tiltrigthFlags;
  static inline bool& rightrot = shared.rightrot;
  void Update() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  void OnDisable() override;
  void OnDestroy() override;
};
