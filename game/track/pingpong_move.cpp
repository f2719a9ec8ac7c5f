/*
 * Turns two offsets into world end points once, then each frame, unless waiting for a wheel, sets
 * the position between them from game time.
 */
#include "game/track/pingpong_move.h"

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/track/track_common.h"

using namespace engine;

void pingPongMove::Start() {
  Vector3 p = transform()->position();
  qStart = p + startPos;
  qEnd = p + endPos;
}

void pingPongMove::OnCollisionEnter(const Collision& col) {
  if (col.gameObject && track::isWheel(col.gameObject->name)) isTriggerControled = false;
}

void pingPongMove::Update() {
  if (isTriggerControled) return;
  Debug::Log("can move now");
  // At time 0 the blend is 0.5, the midpoint; a late release joins at the current phase.
  transform()->setPosition(
      Vector3::Lerp(qStart, qEnd, track::swingBlend(Time::timeAsDouble(), speed, factor)));
}
