/*
 * Runs the level-failed popup: Start finds and sizes its pictures, and Update turns taps, keys and
 * the focused button into retry, more games or home. A tap and a confirm key both go through
 * MovementControl, so they act alike, while the shortcut keys call the actions directly. Enabling
 * and disabling the object switches the shared flag and the key-binding context together.
 */
#include "game/ride/try_again_pop.h"

#include "engine/application.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "game/options/key_bindings.h"
#include "game/ride/camer.h"
#include "game/services/game_configs.h"
#include "game/state/screen_keys.h"

using namespace engine;

void TryAgainPop::OnEnable() {
  showingTryAgain = true;
  // Index 0 is the retry button in the list from buttons(), so reordering that list changes where
  // the focus opens.
  focus_.reset(0);
  keyBindings::setContext(keyBindings::Context::Menu);
}

void TryAgainPop::OnDisable() {
  showingTryAgain = false;
  keyBindings::setContext(keyBindings::Context::Ride);
}

// An entry is null when Start did not find its picture, so users of the list must allow for gaps.
std::vector<ScreenImage*> TryAgainPop::buttons() const {
  return {resetBtn.get(), homeBtn.get(), mGamesBtn.get()};
}

void TryAgainPop::OnGUI() { focus_.draw(buttons()); }

void TryAgainPop::Start() {
  const float W = static_cast<float>(Screen::width());
  levelName = SceneManager::GetActiveScene().name;
  struct Slot {
    const char* name;
    Ref<ScreenImage>* field;
  };
  // Each slot pairs an object name with the address of the member to fill, so one loop does the
  // lookup, the error log and the sizing. A missing picture is logged and skipped, and the others
  // still work.
  for (Slot s : {Slot{"blk", &menuBg}, Slot{"reset", &resetBtn}, Slot{"Tgame", &mGamesBtn},
                 Slot{"homeBtn", &homeBtn}, Slot{"lftitle", &lftitle}}) {
    GameObject* go = GameObject::Find(s.name);
    ScreenImage* img = go ? go->GetComponent<ScreenImage>() : nullptr;
    *s.field = img;
    if (!img) {
      Debug::LogError(std::string("TryAgainPop: the popup has no screen image \"") + s.name + "\"");
      continue;
    }
    if (scaleFrom(img->pixelInset, 1280, 480, std::string("TryAgainPop (\"") + s.name + "\")"))
      img->pixelInset = Rect{0, 0, scaledWidth(W), scaledHeight(W)};
  }
  // Only x and y are moved to zero; z is kept so that the background's depth stays as placed.
  if (menuBg) {
    Transform* t = menuBg->transform();
    t->setPosition({0, 0, t->position().z});
  }
}

void TryAgainPop::Update() {
  if (Input::pointerDown()) MovementControl(Input::pointerPosition());
  const std::vector<ScreenImage*> b = buttons();
  focus_.update(b);
  if (screenKeys::confirm()) {
    // Pressing the centre of the focused rectangle reuses the tap path.
    if (ScreenImage* f = focus_.focused(b)) MovementControl(f->screenRect().center());
  } else if (screenKeys::retry()) {
    retry();
  } else if (screenKeys::home() || screenKeys::back()) {
    home();
  }
}

void TryAgainPop::MovementControl(Vector2 position) {
  // Tests the reference first, so a picture that was not found can never be hit.
  auto hit = [&](const Ref<ScreenImage>& b) { return b && b->screenRect().Contains(position); };
  if (hit(resetBtn)) retry();
  if (hit(mGamesBtn)) moreGames();
  if (hit(homeBtn)) home();
}

void TryAgainPop::retry() {
  Debug::Log("TryAgainPop: retry");
  facade::showAd("levelfail");
  camer::gamePause = false;
  // Uses the name saved in Start, so the scene reloaded is the one that was active then.
  SceneManager::LoadScene(levelName);
  Time::setTimeScale(1);
  showingTryAgain = false;
}

void TryAgainPop::moreGames() {
  facade::showMoreGames();
  Time::setTimeScale(1);
}

void TryAgainPop::home() {
  Debug::Log("TryAgainPop: home");
  facade::showAd("levelfail");
  SceneManager::LoadScene("MenuNew");
}
