/*
 * Turns a touch on a 3D bike into the choice that the next level rides. Update casts a ray from
 * the touch and hands the name of the object it hits to pick, which checks that bike's lock
 * marker, stores the asset name in the shared static and lets goToOtherLevel load a scene. The
 * markers themselves carry the lock state: checkBikesLockStatus sets them from the saved keys, and
 * pick reads only the markers. bikeToCreate later turns the stored name into an asset that exists.
 */
#include "game/frontend/selected_bike_data.h"

#include <array>

#include "engine/camera.h"
#include "engine/debug.h"
#include "engine/input.h"
#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/transform.h"
#include "game/legacy/legacy_screen.h"
#include "game/results/level_complete.h"
#include "game/ride/camer.h"
#include "game/state/game_enums.h"

using namespace engine;

std::string selectedBikeData::bikeToCreate(std::string* missing) {
  // The pointer must not be null. Clearing it first means that text left in it afterwards always
  // signals the fallback to bike 1.
  missing->clear();
  if (selectedbike.empty() || selectedbike == "Playerbike1") return "Playerbike1";
  // A level never starts without a bike: a chosen bike that has no asset rides as bike 1.
  if (!Resources::TryLoad(ResourceKind::Prefab, selectedbike, missing)) {
    // Fills in a reason if the failed load gave none, so the caller can rely on the text alone.
    if (missing->empty()) *missing = "no such prefab";
    return "Playerbike1";
  }
  return selectedbike;
}

namespace {
// The saved key of bike k (2 to 8).
const std::string& keyOf(int bike) {
  // Indexed by bike number, with null in slots 0 and 1, so only 2 to 8 may be passed; there is no
  // range check.
  static const std::array<const std::string*, 9> keys = {nullptr,
                                                         nullptr,
                                                         &GameEnums::Bike2UnLocked,
                                                         &GameEnums::Bike3UnLocked,
                                                         &GameEnums::Bike4UnLocked,
                                                         &GameEnums::Bike5UnLocked,
                                                         &GameEnums::Bike6UnLocked,
                                                         &GameEnums::Bike7UnLocked,
                                                         &GameEnums::Bike8UnLocked};
  return *keys[static_cast<size_t>(bike)];
}

// Finding by name sees active objects only: a marker this screen already hid is kept from the field.
void refind(selectedBikeData::ObjRef& field, const std::string& name) {
  if (GameObject* go = GameObject::Find(name)) field = go;
}
}  // namespace

void selectedBikeData::Start() {
  mee = this;
  // Must come before checkBikesLockStatus, which uses this button as bike 2's hint without looking
  // it up. Plain assignment also replaces a reference kept from an earlier scene.
  fbShareButton = GameObject::Find("FbSharetoUnlock");
  camer::savePoint1 = camer::savePoint2 = false;
  if (checkLocksAtStart) checkBikesLockStatus();
}

void selectedBikeData::Update() {
  if (!Input::pointerDown()) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  ray = cam->ScreenPointToRay(Input::pointerPosition());
  if (!Physics::Raycast(ray, hit, 100)) return;
  // A copy, so the name is still there for the log line after pick may have asked for another
  // scene.
  const std::string name = hit.transform->gameObject()->name;
  pick(name);
  Debug::Log(name + "hit.transform.name");
}

bool selectedBikeData::lockedBy(const ObjRef& marker, int bike) const {
  // An unset marker fails closed: the bike cannot be picked, and the log says why.
  if (!marker) {
    Debug::Log("selectedBikeData: bike " + std::to_string(bike) + " has no lock marker; it counts as locked");
    return true;
  }
  return marker->activeInHierarchy();
}

bool selectedBikeData::pick(const std::string& objectName) {
  const std::array<const ObjRef*, 9> locks = {nullptr,   nullptr,   &lockTex2, &lockTex3, &lockTex4,
                                              &lockTex5, &lockTex6, &lockTex7, &lockTex8};
  for (int k = 1; k <= 8; ++k) {
    // The whole name must match, so "bike12" selects nothing.
    if (objectName != "bike" + std::to_string(k)) continue;
    // Bike 2 differs from the others: without a marker it can be picked, while bikes 3 to 8 then
    // count as locked.
    if (k == 2 && lockTex2 && lockTex2->activeInHierarchy()) return false;
    if (k >= 3 && lockedBy(*locks[static_cast<size_t>(k)], k)) return false;
    // Stored before the scene change, because the next level reads it from the static.
    selectedbike = "Playerbike" + std::to_string(k);
    if (k == 1) Debug::Log(selectedbike + "got selected");
    goToOtherLevel();
    return true;
  }
  return false;
}

void selectedBikeData::goToOtherLevel() {
  const bool fromResults = cameFromLevelCompeter;
  // The flag is used up here, before either load, so it steers one pick only.
  cameFromLevelCompeter = false;
  if (fromResults) {
    // An empty or unknown name would leave the player on the loading screen for good.
    if (legacy::sceneListed(LevelComplete::nextLevel)) {
      SceneManager::LoadScene(LevelComplete::nextLevel);
      return;
    }
    Debug::Log("selectedBikeData: no next level \"" + LevelComplete::nextLevel + "\"; to the level list");
  }
  SceneManager::LoadScene("StuntLevelselection");
}

void selectedBikeData::checkBikesLockStatus() {
  refind(fiveUnlock, "5Unlock");
  refind(sevenUnlock, "7Unlock");
  refind(eightUnlock, "8Unlock");
  refind(nineUnlock, "9Unlock");
  refind(tenUnlock, "10Unlock");
  refind(elevenUnlock, "11Unlock");
  refind(lockTex2, "lock2");
  const std::array<ObjRef*, 9> plays = {nullptr,   nullptr,   &playBtn2, &playBtn3, &playBtn4,
                                        &playBtn5, &playBtn6, &playBtn7, &playBtn8};
  // The play markers must be found before the loop below hides them, since a hidden object cannot
  // be found by name. A repeated call therefore works from the references already held.
  for (int k = 2; k <= 8; ++k) refind(*plays[static_cast<size_t>(k)], "play" + std::to_string(k));
  for (int k = 2; k <= 8; ++k)
    if (GameObject* p = plays[static_cast<size_t>(k)]->get()) p->SetActive(false);

  const std::array<ObjRef*, 9> locks = {nullptr,   nullptr,   &lockTex2, &lockTex3, &lockTex4,
                                        &lockTex5, &lockTex6, &lockTex7, &lockTex8};
  // Indexed by bike, though the hint names carry other numbers: bike 3 goes with fiveUnlock and
  // bike 8 with elevenUnlock.
  const std::array<ObjRef*, 9> hints = {nullptr,      nullptr,     &fbShareButton, &fiveUnlock,  &sevenUnlock,
                                        &eightUnlock, &nineUnlock, &tenUnlock,     &elevenUnlock};
  for (int k = 2; k <= 8; ++k) {
    ObjRef& lock = *locks[static_cast<size_t>(k)];
    if (k > 2) refind(lock, "lock" + std::to_string(k));
    // A bike without a saved "true" keeps its lock and hint as they are, and its play marker stays
    // hidden from the loop above.
    if (PlayerPrefs::GetString(keyOf(k)) != "true") continue;
    if (!lock) {
      Debug::Log("selectedBikeData: no lock marker \"lock" + std::to_string(k) + "\"; bike " +
                 std::to_string(k) + " left as it is");
      continue;
    }
    // Hiding the lock is also what makes pick accept this bike.
    lock->SetActive(false);
    if (GameObject* p = plays[static_cast<size_t>(k)]->get()) p->SetActive(true);
    if (GameObject* h = hints[static_cast<size_t>(k)]->get()) h->SetActive(false);
  }
}

void selectedBikeData::unlockShareBike() {
  // Looks up the lock again so that this works before checkBikesLockStatus has run. The play
  // marker is set only by that method and the share button by Start; whichever is unset is
  // skipped.
  refind(lockTex2, "lock2");
  if (lockTex2) lockTex2->SetActive(false);
  if (playBtn2) playBtn2->SetActive(true);
  if (fbShareButton) fbShareButton->SetActive(false);
}
