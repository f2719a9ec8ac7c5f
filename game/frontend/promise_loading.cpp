/*
 * Awake starts the fades and a repeating timer, and the later changes arrive by method name: the
 * end of the first fade calls changeCamColor and the timer calls loadingprogress, so those strings
 * must match the methods.
 */
#include "game/frontend/promise_loading.h"

#include "engine/debug.h"
#include "engine/transform.h"
#include "engine/tween.h"

using namespace engine;

void PromiseLoading::Awake() {
  if (loadingTxt) loadingTxt->text = "Loading.";
  if (plystore)
    Tween::FadeTo(
        plystore,
        {.alpha = 0, .time = 0.2f, .oncomplete = "changeCamColor", .oncompletetarget = gameObject()});
  if (zeltologo) Tween::FadeFrom(zeltologo, {.alpha = 0, .time = 2, .delay = 0.2f});
  InvokeRepeating("loadingprogress", 1, 0.5f);
}

void PromiseLoading::Update() { transform()->Rotate(Vector3{0, 0, -3}, Space::Self); }

void PromiseLoading::changeCamColor() {
  if (thisCam) thisCam->backgroundColor = Color::white();
  if (loadingTxt) loadingTxt->color = Color::black();
}

void PromiseLoading::loadingprogress() {
  if (!loadingTxt) return;
  loadingTxt->text += ".";
  // The base text has 8 characters, so lengths 9 and 10 are shown and the eleventh character
  // resets it.
  if (loadingTxt->text.size() > 10) loadingTxt->text = "Loading.";
}
