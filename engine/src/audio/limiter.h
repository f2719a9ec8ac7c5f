#pragma once
// A look-ahead peak limiter for the effects group, mixed over a bed it leaves alone (the music).
// Both are delayed by a couple of milliseconds; in that time the effects' gain glides down (a
// straight ramp) to exactly what the coming peak of bed + effects needs, so the peak leaves at or
// under the ceiling without a step in the gain, and afterwards the gain recovers smoothly
// (exponential release). A hard landing over a loud engine and the music thus dips the effects for
// a moment instead of clipping the mix. The gain is shared by the channels of a frame, so the
// stereo picture stays put, and a mix that never reaches the ceiling passes through untouched,
// only delayed. (A bed that alone goes past the ceiling is the one thing it cannot hold.)

#include <cstddef>
#include <vector>

namespace engine {

class Limiter {
 public:
  static constexpr int kMaxChannels = 8;  ///< most interleaved channels process() takes

  /// A limiter for `sampleRate` frames per second (Hz) that holds peaks to `ceiling` (full scale = 1),
  /// looks `lookaheadSeconds` (s) ahead and recovers with a time constant of `releaseSeconds` (s).
  explicit Limiter(int sampleRate, float ceiling = 0.98f, float lookaheadSeconds = 0.002f,
                   float releaseSeconds = 0.08f);

  /// Limits `frames` interleaved frames of `channels` (1 to kMaxChannels) samples of `effects` over
  /// `bed` (null: silence), full scale = 1, writing the mix into `effects`: what comes out is the bed
  /// plus the effects scaled by the gain, as they went in delay() frames earlier.
  void process(float* effects, const float* bed, size_t frames, int channels);
  /// The same with no bed.
  void process(float* effects, size_t frames, int channels) { process(effects, nullptr, frames, channels); }

  /// Frames between a sample going in and coming out.
  int delay() const { return lookahead_; }
  /// The effects' gain applied to the last frame out (0 to 1).
  float gain() const { return gain_; }
  /// The ceiling no output sample exceeds (full scale = 1).
  float ceiling() const { return ceiling_; }

 private:
  float ceiling_;
  int lookahead_;
  double release_;               // share of the way back to 1 per frame
  double level_ = 1;             // the gain, kept in double
  float gain_ = 1;               // the gain applied
  std::vector<float> line_;      // the delayed effects frames, kMaxChannels samples each
  std::vector<float> bedLine_;   // the delayed bed frames
  std::vector<float> need_;      // gain each frame in the window needs (ring of lookahead + 1)
  std::vector<long long> minq_;  // frame numbers of the window's rising minima (ring of lookahead + 1)
  int qHead_ = 0, qSize_ = 0;
  std::vector<float> mins_;  // the window's minimum, for the last lookahead frames (ring)
  double minSum_ = 0;        // their sum: the ramp is their mean
  long long frame_ = 0;      // frames taken in so far
};

}  // namespace engine
