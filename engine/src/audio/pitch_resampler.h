#pragma once
// Playback of a decoded clip at a varying rate, for the mixer's per-channel effect: linear
// interpolation between neighbouring frames, with the rate gliding from its last value to the
// new target across each buffer, so a pitch change never jumps and never clicks.

#include <cstddef>
#include <cstdint>

namespace engine {

/// One voice reading interleaved 16-bit frames of a clip at its own rate.
struct PitchVoice {
  const int16_t* samples = nullptr;  ///< the clip, interleaved by channel
  size_t frames = 0;                 ///< frames in the clip
  int channels = 1;                  ///< samples per frame (the mixer's channel count)
  bool loop = false;                 ///< wrap at the end instead of ending
  double position = 0;               ///< frames into the clip
  float rate = 1;                    ///< rate reached at the end of the last buffer
  bool ended = false;                ///< a one-shot read past its last frame
};

/// Fills `out` with `outFrames` frames of the voice while its rate glides linearly to `target`
/// (clamped to [0.25, 4]); after a one-shot's end it writes silence and sets `ended`.
void renderPitched(PitchVoice& voice, float target, int16_t* out, size_t outFrames);

}  // namespace engine
