/*
 * Settles how a ride ends. The first contact that counts sets a static flag: `finish`, which
 * Update watches, or Motorcycle_Controller::crash, after which OnTriggerEnter ignores further
 * contacts. A finish takes the controls away and waits for Space or a touch to load a scene; a
 * crash leads two seconds later to the popup held by camer::mee.
 */
#include "game/ride/body_trigger_cs.h"

#include "engine/collider.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/rigidbody.h"
#include "engine/scene_manager.h"
#include "engine/screen_image.h"
#include "engine/transform.h"
#include "game/ride/camer.h"
#include "game/ride/motorcycle_controller.h"
#include "game/ride/try_again_pop.h"

using namespace engine;

// The flag is static and outlives the scene; left true, the first tap in the next level would skip
// it.
void BodyTriggerCs::Start() { finish = false; }

void BodyTriggerCs::OnTriggerEnter(Collider* other) {
  if (!other) return;
  GameObject* go = other->gameObject();
  if (go->CompareTag("Finish") && !Motorcycle_Controller::crash) {
    finish = true;
    Motorcycle_Controller::isControllable = false;
    Transform* parent = transform()->parent();
    auto* bike = parent ? parent->gameObject()->GetComponent<Motorcycle_Controller>() : nullptr;
    Rigidbody* wheel =
        bike && bike->rearWheel ? bike->rearWheel->gameObject()->GetComponent<Rigidbody>() : nullptr;
    // Or-ing the flag in keeps the constraints the wheel already has.
    if (wheel)
      wheel->constraints |= RigidbodyConstraints::FreezeRotation;
    else
      Debug::LogError("BodyTriggerCs on \"" + name() + "\": no bike rear wheel on its parent to lock");
    Scene s = SceneManager::GetActiveScene();
    // With 16 scenes, index 14 gives true and index 15 false, which sends Update back to scene 0.
    nextLevel = s.buildIndex < SceneManager::sceneCountInBuildSettings() - 1;
    return;
  }
  // A finish volume touched after a crash ends here too, and no second popup call is scheduled.
  if (Motorcycle_Controller::crash) return;
  if (!go->CompareTag("Coin") && go->name != "Head001") {
    Motorcycle_Controller::crash = true;
    Invoke("ShoTryAgain", 2);
  }
}

void BodyTriggerCs::ShoTryAgain() {
  // Set before the controller is looked up: camer's pause keys and timer stop on this flag alone.
  TryAgainPop::showingTryAgain = true;
  camer* level = camer::mee.get();
  if (!level) {
    Debug::LogError("BodyTriggerCs: no level controller to show the try-again popup");
    return;
  }
  level->playLevelFailSound();
  if (level->levelFailBg) level->levelFailBg->gameObject()->SetActive(true);
}

void BodyTriggerCs::Update() {
  if (!finish) return;
  bool tapped = Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
  if (!(Input::GetKeyDown("Space") || tapped)) return;
  // The level is done: the next one starts from its beginning, not from this one's save points.
  camer::savePoint1 = camer::savePoint2 = false;
  SceneManager::LoadScene(nextLevel ? SceneManager::GetActiveScene().buildIndex + 1 : 0);
}
