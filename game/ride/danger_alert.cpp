/*
 * Hides the warning light at the start and, when an object named as one of the two wheels collides
 * with this piece, shows it and moves it to refObject.
 */
#include "game/ride/danger_alert.h"

#include "engine/collider.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/transform.h"

using namespace engine;

void DangerAlert::Start() {
  if (dangerLight)
    dangerLight->gameObject()->SetActive(false);
  else
    Debug::LogError("DangerAlert on \"" + name() + "\": dangerLight is unset or destroyed");
}

void DangerAlert::OnCollisionEnter(const Collision& col) {
  if (!col.gameObject) return;
  const std::string& n = col.gameObject->name;
  if (n != "front wheel" && n != "rear wheel") return;
  if (!dangerLight) return;
  dangerLight->gameObject()->SetActive(true);
  // The light is already on at this point, so without a refObject it shows at the place it had.
  if (refObject)
    dangerLight->setPosition(refObject->position());
  else
    Debug::LogError("DangerAlert on \"" + name() + "\": refObject is unset or destroyed");
}
