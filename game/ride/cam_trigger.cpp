#include "game/ride/cam_trigger.h"

#include "engine/application.h"
#include "engine/collider.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/screen_image.h"
#include "engine/tween.h"
#include "game/audio/ride_sounds.h"
#include "game/ride/camer.h"

using namespace engine;

void camTrigger::Start() {
  GameObject* go = GameObject::Find("savePointText");
  savePoint = go;
  savePointText = go ? go->GetComponent<ScreenImage>() : nullptr;
  if (!savePointText) {
    Debug::LogError("camTrigger: no screen image \"savePointText\" in the scene");
  } else {
    const int W = Screen::width();
    savePointText->pixelInset = Rect{0, 0, static_cast<float>(W / 4), static_cast<float>(W / 8)};
    Tween::FadeTo(go, {.alpha = 0, .time = 0.1f, .delay = 0, .easetype = "easeOutQuint"});
    Tween::MoveTo(go, {.x = 0.8f, .time = 0, .delay = 0, .easetype = "easeOutQuint"});
  }
  iscirclepoint = false;
}

void camTrigger::OnTriggerEnter(Collider* other) {
  if (!other) return;
  const std::string& n = other->gameObject()->name;
  if (n == "circle") {
    StartCoroutine(circleTimer());
  } else if (n == "SavePoint1") {
    if (!camer::savePoint1) {
      camer::savePoint1 = true;
      showNotice(0.4f);
    }
  } else if (n == "SavePoint2") {
    if (!camer::savePoint2) {
      camer::savePoint2 = true;
      showNotice(0.5f);
    }
  }
}

Routine camTrigger::circleTimer() {
  iscirclepoint = true;
  co_await WaitForSeconds(3);
  iscirclepoint = false;
}

void camTrigger::showNotice(float targetX) {
  if (!savePoint) return;
  RideSounds::savePointNotice();
  Tween::FadeTo(savePoint, {.alpha = 1, .time = 1, .delay = 1, .easetype = "easeOutQuint"});
  Tween::MoveTo(savePoint, {.x = targetX, .time = 1, .delay = 1, .easetype = "easeOutQuint"});
  StartCoroutine(hideNotice());
}

Routine camTrigger::hideNotice() {
  co_await WaitForSeconds(2);
  if (!savePoint) co_return;
  Tween::FadeTo(savePoint, {.alpha = 0, .time = 1.5f, .delay = 1, .easetype = "easeOutSine"});
  Tween::MoveTo(savePoint, {.x = 0.8f, .time = 1.5f, .delay = 1, .easetype = "easeOutSine"});
}
