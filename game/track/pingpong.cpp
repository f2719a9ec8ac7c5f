/*
 * Start fades the element in and schedules youBlink1, after which the two blink methods schedule
 * each other without end. Invoke finds them by name, so renaming one means changing its string
 * too.
 */
#include "game/track/pingpong.h"

#include "engine/tween.h"

using namespace engine;

void Pingpong::Start() {
  Tween::ScaleTo(gameObject(), {.x = -0.08f, .y = -0.04f, .time = 0.5f, .easetype = "easeOutExpo"});
  Tween::FadeTo(gameObject(), {.alpha = 1, .time = 0.5f, .easetype = "easeOutExpo"});
  Invoke("youBlink1", 1);
}

void Pingpong::youBlink1() {
  Tween::ScaleTo(gameObject(), {.x = 0, .y = 0, .z = 0, .time = 2, .easetype = "easeOutExpo"});
  Invoke("youBlink2", 1);
}

void Pingpong::youBlink2() {
  Tween::ScaleTo(gameObject(), {.x = -0.02f, .y = -0.01f, .z = 0, .time = 2, .easetype = "easeOutExpo"});
  Invoke("youBlink1", 1);
}
