#include "game/track/track_fill.h"

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "game/track/track_common.h"

using namespace engine;

void TrackFill::Start() {
  // Contacts ignore any other axis text; say so once so the authoring slip is visible.
  if (axisToMove != "x" && axisToMove != "y" && axisToMove != "z")
    Debug::LogWarning("TrackFill on \"" + name() + "\": axisToMove \"" + axisToMove +
                      "\" is not \"x\", \"y\" or \"z\"; contacts move nothing");
}

void TrackFill::OnCollisionEnter(const Collision&) {
  // No guard: every contact repeats the request (a repeat at the goal changes nothing).
  int axis = axisToMove == "x" ? 0 : axisToMove == "y" ? 1 : axisToMove == "z" ? 2 : -1;
  if (axis < 0) return;
  GameObject* mover = objectToMove.get();
  if (!mover) {
    track::reportMissing(reportedObjectToMove_, *this, "TrackFill", "objectToMove", "nothing moves");
    return;
  }
  GameObject* ref = refObject.get();
  if (!ref) {
    track::reportMissing(reportedRefObject_, *this, "TrackFill", "refObject", "nothing moves");
    return;
  }
  Vector3 goal = ref->transform()->position();
  TweenArgs args{.time = timeTravel, .easetype = "spring"};
  if (axis == 0) args.x = goal.x;
  if (axis == 1) args.y = goal.y;
  if (axis == 2) args.z = goal.z;
  Tween::MoveTo(mover, args);
}
