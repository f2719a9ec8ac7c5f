/*
 * Resamples one voice into an output buffer, frame by frame. Position, rate and the ended flag
 * stay in the voice, so the next call carries on where this one stopped.
 */
#include "audio/pitch_resampler.h"

#include <algorithm>
#include <cmath>

namespace engine {

void renderPitched(PitchVoice& v, float target, int16_t* out, size_t outFrames) {
  const int ch = v.channels > 0 ? v.channels : 1;
  auto clampRate = [](float r) { return std::isfinite(r) ? std::clamp(r, 0.25f, 4.0f) : 1.0f; };
  target = clampRate(target);
  // Ending an empty clip here keeps the loop below from reading its samples or taking fmod by 0.
  if (!v.samples || v.frames == 0) v.ended = true;
  const double n = static_cast<double>(v.frames);
  const float from = clampRate(v.rate);
  for (size_t i = 0; i < outFrames; ++i) {
    int16_t* o = out + i * static_cast<size_t>(ch);
    if (v.ended) {
      std::fill(o, o + ch, int16_t{0});
      continue;
    }
    const size_t a = static_cast<size_t>(v.position);
    size_t b = a + 1;
    // The last frame of a one-shot fades towards silence; a loop's leads back into its first.
    const bool bInside = b < v.frames;
    if (!bInside && v.loop) b = 0;
    const float frac = static_cast<float>(v.position - static_cast<double>(a));
    for (int c = 0; c < ch; ++c) {
      const float sa = v.samples[a * static_cast<size_t>(ch) + static_cast<size_t>(c)];
      const float sb =
          (bInside || v.loop) ? v.samples[b * static_cast<size_t>(ch) + static_cast<size_t>(c)] : 0.0f;
      const float x = std::clamp(sa + (sb - sa) * frac, -32768.0f, 32767.0f);
      o[c] = static_cast<int16_t>(x + (x >= 0 ? 0.5f : -0.5f));  // to nearest, on the mixer's thread
    }
    const float t = outFrames > 1 ? static_cast<float>(i + 1) / static_cast<float>(outFrames) : 1.0f;
    // Going from rate 1 to 2 over 4 frames, the steps are 1.25, 1.5, 1.75 and 2.
    v.position += from + (target - from) * t;
    if (v.position >= n) {
      // The remainder keeps the overshoot: position 100.5 in a 100-frame loop goes on at 0.5, so
      // the loop keeps its timing.
      if (v.loop)
        v.position = std::fmod(v.position, n);
      else
        v.ended = true;
    }
  }
  v.rate = target;
}

}  // namespace engine
