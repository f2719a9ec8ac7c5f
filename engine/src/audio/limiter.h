#pragma once
// A look-ahead peak limiter for a mix of voices. The mix is delayed by a couple of milliseconds;
// in that time the gain glides down (a straight ramp) to exactly what the coming peak needs, so the
// peak leaves at or under the ceiling without a step in the gain, and afterwards the gain recovers
// smoothly (exponential release). A hard landing over a loud engine thus dips the mix for a moment
// instead of clipping it. The gain is shared by the channels of a frame, so the stereo picture
// stays put, and a mix that never reaches the ceiling passes through untouched, only delayed.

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

  /// Limits `frames` interleaved frames of `channels` (1 to kMaxChannels) samples in place (full
  /// scale = 1); what comes out is what went in delay() frames earlier, scaled by the gain.
  void process(float* interleaved, size_t frames, int channels);

  /// Frames between a sample going in and coming out.
  int delay() const { return lookahead_; }
  /// The gain applied to the last frame out (0 to 1).
  float gain() const { return gain_; }
  /// The ceiling no output sample exceeds (full scale = 1).
  float ceiling() const { return ceiling_; }

 private:
  float ceiling_;
  int lookahead_;
  double release_;           // share of the way back to 1 per frame
  double level_ = 1;         // the gain, kept in double
  float gain_ = 1;           // the gain applied
  std::vector<float> line_;  // the delayed frames, kMaxChannels samples each
  std::vector<float> need_;  // gain each frame in the window needs (ring of lookahead + 1)
  std::vector<long long> minq_;  // frame numbers of the window's rising minima (ring of lookahead + 1)
  int qHead_ = 0, qSize_ = 0;
  std::vector<float> mins_;  // the window's minimum, for the last lookahead frames (ring)
  double minSum_ = 0;        // their sum: the ramp is their mean
  long long frame_ = 0;      // frames taken in so far
};

}  // namespace engine
