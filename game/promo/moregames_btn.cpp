/*
 * Answers a press with two fixed log lines, changing no state.
 */
#include "game/promo/moregames_btn.h"

#include "engine/debug.h"

void moregamesBtn::OnMouseDown() {
  engine::Debug::Log("openMoregames");
  engine::Debug::Log("More Games");
}
