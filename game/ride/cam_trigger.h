#pragma once
// On the bike's frame: records the save points the bike passes (with a short
// notice) and tells the camera to pull out for 3 s after a loop marker.

#include "engine/collider.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/screen_image.h"
#include "engine/screen_text.h"

/// What every camTrigger shares across scene loads; a run starts it afresh.
struct camTriggerShared {
  bool iscirclepoint = false;
};

class camTrigger : public engine::Behaviour {
 public:
  /// True while the bike is in a loop stretch (the camera uses its loop offset).
  static inline camTriggerShared shared;
  static inline bool& iscirclepoint = shared.iscirclepoint;

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;
  /// Loop offset on for 3 s of game time.
  engine::Routine circleTimer();
  /// Waits 2 s, then slides the save-point notice back out while it fades.
  engine::Routine hideNotice();

 private:
  void showNotice(float targetX);
  engine::Ref<engine::GameObject> savePoint;
  engine::Ref<engine::ScreenImage> savePointText;
  engine::Ref<engine::ScreenText> splitText;  // under the notice: the gap to the best ride at this save point
};
