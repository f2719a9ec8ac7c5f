/*
 * Any wheel contact sets the static flag that each waiting Pend polls.
 */
#include "game/track/pendulum_trigger.h"

#include "engine/game_object.h"
#include "game/track/track_common.h"

void pendulumTrigger::OnCollisionEnter(const engine::Collision& col) {
  if (col.gameObject && track::isWheel(col.gameObject->name)) canMovePend = true;
}
