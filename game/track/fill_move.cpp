// One implementation for both fillers, so their axis handling cannot drift
// apart; only the ease and the name in log lines come from the registered
// filler. The axis is matched exactly, lower case only, as levels author it.

#include "game/track/fill_move.h"

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "game/track/track_common.h"

using namespace engine;

namespace track {

void FillMove::Start() {
  // Contacts ignore any other axis text; say so once so the authoring slip is visible.
  if (axisToMove != "x" && axisToMove != "y" && axisToMove != "z")
    Debug::LogWarning(std::string(ease_.type) + " on \"" + name() + "\": axisToMove \"" + axisToMove +
                      "\" is not \"x\", \"y\" or \"z\"; contacts move nothing");
}

void FillMove::OnCollisionEnter(const Collision&) {
  // No guard: every contact repeats the request (a repeat at the goal changes nothing).
  int axis = axisToMove == "x" ? 0 : axisToMove == "y" ? 1 : axisToMove == "z" ? 2 : -1;
  if (axis < 0) return;
  GameObject* mover = objectToMove.get();
  if (!mover) {
    reportMissing(reportedObjectToMove_, *this, ease_.type, "objectToMove", "nothing moves");
    return;
  }
  GameObject* ref = refObject.get();
  if (!ref) {
    reportMissing(reportedRefObject_, *this, ease_.type, "refObject", "nothing moves");
    return;
  }
  Vector3 goal = ref->transform()->position();
  TweenArgs args{.time = timeTravel};
  if (ease_.easetype) args.easetype = ease_.easetype;
  if (axis == 0) args.x = goal.x;
  if (axis == 1) args.y = goal.y;
  if (axis == 2) args.z = goal.z;
  Tween::MoveTo(mover, args);
}

}  // namespace track
