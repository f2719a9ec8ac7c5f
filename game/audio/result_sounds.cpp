#include "game/audio/result_sounds.h"

#include <cmath>

using namespace engine;

// Awake, not Start: the results screen plays its fanfare from its own Start, which may come first.
void ResultSounds::Awake() {
  mee = this;
  oneShots_.create(gameObject(), voices);
}

void ResultSounds::levelCompleted() {
  if (ResultSounds* s = mee.get()) s->oneShots_.play(s->completeClip, s->volume);
}

void ResultSounds::rated(int stars) {
  ResultSounds* s = mee.get();
  if (!s) return;
  for (int i = 0; i < stars && i < 5; ++i)  // each star a whole tone above the last
    s->oneShots_.play(s->starClip, s->volume, std::pow(2.0f, 2.0f * static_cast<float>(i) / 12.0f),
                      s->starGap * static_cast<float>(i));
}
