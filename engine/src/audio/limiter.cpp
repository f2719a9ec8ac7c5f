#include "audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(int sampleRate, float ceiling, float lookaheadSeconds, float releaseSeconds)
    : ceiling_(std::clamp(std::isfinite(ceiling) ? ceiling : 1.f, 0.01f, 1.f)) {
  const double rate = static_cast<double>(std::max(sampleRate, 1));
  lookahead_ = std::max(1, static_cast<int>(std::lround(rate * std::max(lookaheadSeconds, 0.f))));
  const double frames = std::max(1.0, rate * std::max(releaseSeconds, 0.f));
  release_ = 1.0 - std::exp(-1.0 / frames);
  const size_t n = static_cast<size_t>(lookahead_);
  line_.assign(n * kMaxChannels, 0.f);
  bedLine_.assign(n * kMaxChannels, 0.f);
  need_.assign(n + 1, 1.f);
  minq_.assign(n + 1, 0);
  mins_.assign(n, 1.f);
  minSum_ = static_cast<double>(n);
}

void Limiter::process(float* x, const float* bed, size_t frames, int channels) {
  const size_t ch = static_cast<size_t>(std::clamp(channels, 1, kMaxChannels));
  const int L = lookahead_, W = L + 1;
  for (size_t i = 0; i < frames; ++i, ++frame_) {
    float* f = x + i * ch;
    float under[kMaxChannels] = {};
    if (bed) std::copy(bed + i * ch, bed + (i + 1) * ch, under);
    // The gain this frame's effects may have: the largest that keeps bed + gain × effects within the
    // ceiling on every channel. A broken sample must not poison the mix: it counts as silence.
    float need = 1;
    for (size_t c = 0; c < ch; ++c) {
      if (!std::isfinite(f[c])) f[c] = 0;
      if (!std::isfinite(under[c])) under[c] = 0;
      const float e = f[c], m = under[c];
      if (e == 0 || std::fabs(m + e) <= ceiling_) continue;
      const float room = e > 0 ? ceiling_ - m : ceiling_ + m;
      need = std::min(need, std::clamp(room / std::fabs(e), 0.f, 1.f));
    }

    // The least gain needed over the window of this frame and the lookahead frames before it: a queue
    // of frame numbers whose needs rise from front to back, the front being the window's least.
    need_[static_cast<size_t>(frame_ % W)] = need;
    while (qSize_ > 0 &&
           need_[static_cast<size_t>(minq_[static_cast<size_t>((qHead_ + qSize_ - 1) % W)] % W)] >= need)
      --qSize_;
    minq_[static_cast<size_t>((qHead_ + qSize_) % W)] = frame_;
    ++qSize_;
    while (minq_[static_cast<size_t>(qHead_)] < frame_ - L) qHead_ = (qHead_ + 1) % W, --qSize_;
    const float windowMin = need_[static_cast<size_t>(minq_[static_cast<size_t>(qHead_)] % W)];

    // The ramp: the mean of the last L minima reaches a peak's need by the time it comes out.
    const size_t m = static_cast<size_t>(frame_ % L);
    minSum_ += static_cast<double>(windowMin) - static_cast<double>(mins_[m]);
    mins_[m] = windowMin;
    if (m == 0) {  // summed afresh once a round, so rounding never leaves the gain short of 1
      minSum_ = 0;
      for (float v : mins_) minSum_ += static_cast<double>(v);
    }
    const float ramp = std::min(1.f, static_cast<float>(minSum_ / static_cast<double>(L)));

    // In double: a float's steps near 1 are coarser than the last of the release, which would stall.
    const double recovered = level_ + (1 - level_) * release_;
    level_ = std::min(static_cast<double>(ramp), recovered > 1 - 1e-5 ? 1.0 : recovered);
    gain_ = static_cast<float>(level_);

    // Out goes the frame of L frames ago; in its place the new one waits.
    const size_t at = static_cast<size_t>(frame_ % L) * kMaxChannels;
    float* held = line_.data() + at;
    float* heldBed = bedLine_.data() + at;
    for (size_t c = 0; c < ch; ++c) {
      const float out =
          gain_ == 1 ? heldBed[c] + held[c] : std::clamp(heldBed[c] + held[c] * gain_, -ceiling_, ceiling_);
      held[c] = f[c];
      heldBed[c] = under[c];
      f[c] = out;
    }
  }
}

}  // namespace engine
