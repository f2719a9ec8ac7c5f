/*
 * Start caches the target's transform, and the first contact, by anything, tweens it xPos from
 * where it is then.
 */
#include "game/track/steps.h"

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "game/track/track_common.h"

using namespace engine;

void steps::Start() {
  if (GameObject* go = objectToMove.get()) obj = go->transform();
}

void steps::OnCollisionEnter(const Collision&) {
  if (!colOnce) return;
  if (Transform* t = obj.get())
    Tween::MoveTo(t->gameObject(), {.x = t->position().x + xPos, .time = 0.3f, .easetype = "easeInQuad"});
  else
    track::reportMissing(reportedObjectToMove_, *this, "steps", "objectToMove", "nothing slides");
  Debug::Log("move once");
  // Cleared even when the target is missing, so later contacts do not try again.
  colOnce = false;
}
