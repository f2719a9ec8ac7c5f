/*
 * A wheel contact starts a coroutine that waits and then drops the group. Each wheel contact
 * starts its own wait, so a second wheel pushes the same children again.
 */
#include "game/track/falling_object_trigger.h"

#include <vector>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "game/audio/ride_sounds.h"
#include "game/track/track_common.h"

using namespace engine;

void fallingObjectTrigger::OnCollisionEnter(const Collision& col) {
  if (col.gameObject && track::isWheel(col.gameObject->name)) StartCoroutine(delaytoFall());
}

Routine fallingObjectTrigger::delaytoFall() {
  co_await WaitForSeconds(0.4f);
  fun();
}

void fallingObjectTrigger::fun() {
  GameObject* parent = objtoFall.get();
  if (!parent) {
    track::reportMissing(reportedObjtoFall_, *this, "fallingObjectTrigger", "objtoFall", "nothing falls");
    return;
  }
  // Snapshot the children first: adding bodies must not disturb the walk.
  std::vector<Ref<GameObject>> children;
  for (Transform* child : parent->transform()->children()) children.emplace_back(child->gameObject());
  // A child destroyed since the snapshot is skipped. randomForce ends up holding the last child's
  // draw.
  for (const Ref<GameObject>& child : children)
    if (GameObject* go = child.get()) randomForce = track::dropWithPush(go, forceVals);
  // An empty group leaves the flag clear, so a later call that finds children still sounds.
  if (!collapseHeard_ && !children.empty()) {  // the first give of the bridge; later pushes are silent
    collapseHeard_ = true;
    RideSounds::pieceSound(RideSounds::Piece::Bridge, 1);
  }
}
