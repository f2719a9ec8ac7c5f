/*
 * Turns a touch on a 3D level object into a scene change. Start sets the lock markers once from
 * the saved count and the scene list. Update then casts one ray per pointer press and passes the
 * number in the hit object's name to choose, which judges a level by its marker's active state and
 * not by the saved count.
 */
#include "game/frontend/selected_level_data.h"

#include "engine/camera.h"
#include "engine/debug.h"
#include "engine/input.h"
#include "engine/player_prefs.h"
#include "engine/scene_manager.h"
#include "engine/transform.h"
#include "game/frontend/loading.h"
#include "game/legacy/legacy_screen.h"
#include "game/state/game_enums.h"

using namespace engine;

selectedLevelData::ObjRef* selectedLevelData::lockOf(int n) {
  // Level 1 has no marker, so index 0 belongs to level 2 and index 13 to level 15.
  ObjRef* locks[] = {&lockTex2, &lockTex3,  &lockTex4,  &lockTex5,  &lockTex6,  &lockTex7,  &lockTex8,
                     &lockTex9, &lockTex10, &lockTex11, &lockTex12, &lockTex13, &lockTex14, &lockTex15};
  return n >= 2 && n <= 15 ? locks[n - 2] : nullptr;
}

void selectedLevelData::Start() { checkLevelStatus(); }

void selectedLevelData::checkLevelStatus() {
  const int count = PlayerPrefs::GetInt(GameEnums::TotalUnlockedLevs);
  for (int n = 2; n <= 15; ++n) {
    ObjRef& lock = *lockOf(n);
    // finding by name sees active objects only: a marker hidden earlier is kept from the field
    if (GameObject* go = GameObject::Find("lock" + std::to_string(n))) lock = go;
    // With a saved count of 3, levels 2 and 3 lose their markers if their scenes are listed, while
    // 4 to 15 keep theirs.
    if (lock) lock->SetActive(count < n || !legacy::sceneListed(levelScenePrefix + std::to_string(n)));
  }
}

bool selectedLevelData::choose(int n) {
  if (n < 1 || n > 15) return false;
  if (n >= 2) {
    const ObjRef& lock = *lockOf(n);
    // A marker that was never found blocks its level just as a visible one does.
    if (!lock || lock->activeInHierarchy()) return false;
  }
  const std::string scene = levelScenePrefix + std::to_string(n);
  if (!legacy::sceneListed(scene)) {
    Debug::Log("selectedLevelData: the scene list has no \"" + scene + "\"; staying here");
    return false;
  }
  Loading::levelName = scene;
  SceneManager::LoadScene("LoadingScene");
  return true;
}

void selectedLevelData::Update() {
  if (!Input::pointerDown()) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  ray = cam->ScreenPointToRay(Input::pointerPosition());
  if (!Physics::Raycast(ray, hit, 100)) return;
  const std::string& name = hit.transform->gameObject()->name;
  // Whole names are compared, so "level12" is not mistaken for level 1.
  for (int n = 1; n <= 15; ++n)
    if (name == "level" + std::to_string(n)) {
      choose(n);
      return;
    }
}
