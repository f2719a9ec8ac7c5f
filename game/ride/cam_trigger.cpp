#include "game/ride/cam_trigger.h"

#include "engine/application.h"
#include "engine/collider.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "engine/screen_image.h"
#include "engine/tween.h"
#include "game/audio/ride_sounds.h"
#include "game/bests/ride_log.h"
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
    // The split rides with the notice (a child moves and fades with it), just below its picture.
    if (RideLog::keepsBests()) {
      GameObject* split = GameObject::Create("savePointSplit");
      split->transform()->SetParent(go->transform(), false);
      splitText = split->AddComponent<ScreenText>();
      splitText->font = Resources::LoadFont("bold");
      splitText->fontSize = W / 36;
      splitText->anchor = "UpperCenter";
      splitText->alignment = "Center";
      splitText->pixelOffset = Vector2{static_cast<float>(W / 8), 0};
      splitText->color = Color{1, 1, 1, 0};
    }
    Tween::FadeTo(go, {.alpha = 0, .time = 0.1f, .delay = 0, .easetype = "easeOutQuint"});
    Tween::MoveTo(go, {.x = 0.8f, .time = 0, .delay = 0, .easetype = "easeOutQuint"});
  }
  iscirclepoint = false;
  // The save points stand on "Ignore Raycast" (the bike's ground probes pass through them) and reach
  // far above the track, so a bike in the air passes them too. That height must never meet the
  // rider's body trigger, which takes anything it meets for a crash, nor anything but the bike's parts.
  const int savePoints = LayerMask::NameToLayer("Ignore Raycast"), bike = gameObject()->layer;
  if (savePoints >= 0)
    for (int layer = 0; layer < 32; ++layer) Physics::IgnoreLayerCollision(savePoints, layer, layer != bike);
}

void camTrigger::OnTriggerEnter(Collider* other) {
  if (!other) return;
  const std::string& n = other->gameObject()->name;
  if (n == "circle") {
    StartCoroutine(circleTimer());
  } else if (n == "SavePoint1") {
    // The flag outlives a scene reload, so a save point already passed shows no second notice
    // until the flag is cleared.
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
  if (splitText) {
    bool ahead = false;
    // The target position doubles as the save point's number: 0.4 gives 1 and 0.5 gives 2.
    splitText->text = RideLog::savePointPassed(targetX < 0.45f ? 1 : 2, &ahead);
    // The current alpha is carried over, since the fade drives it and the colour alone should
    // change here.
    const float a = splitText->color.a;
    splitText->color = ahead ? Color{0.25f, 1.0f, 0.3f, a} : Color{1.0f, 0.25f, 0.2f, a};
  }
  RideSounds::savePointNotice();
  Tween::FadeTo(savePoint, {.alpha = 1, .time = 1, .delay = 1, .easetype = "easeOutQuint"});
  Tween::MoveTo(savePoint, {.x = targetX, .time = 1, .delay = 1, .easetype = "easeOutQuint"});
  // The slide in runs from 1 s to 2 s after this call; hideNotice waits 2 s and its tweens 1 s
  // more, so the notice rests from 2 s to 3 s and is gone at 4.5 s.
  StartCoroutine(hideNotice());
}

Routine camTrigger::hideNotice() {
  co_await WaitForSeconds(2);
  if (!savePoint) co_return;
  Tween::FadeTo(savePoint, {.alpha = 0, .time = 1.5f, .delay = 1, .easetype = "easeOutSine"});
  Tween::MoveTo(savePoint, {.x = 0.8f, .time = 1.5f, .delay = 1, .easetype = "easeOutSine"});
}
