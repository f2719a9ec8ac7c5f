// The mixer's pitch voice: reads a clip at its rate, glides to a new rate without a jump, wraps
// a loop without a seam and ends a one-shot in silence.

#include "audio/pitch_resampler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using engine::PitchVoice;
using engine::renderPitched;

constexpr double kTau = 6.283185307179586;

// A mono sine of `frames` frames holding `cycles` whole periods (so it loops seamlessly).
std::vector<int16_t> sine(size_t frames, int cycles, double amp = 20000) {
  std::vector<int16_t> s(frames);
  for (size_t i = 0; i < frames; ++i)
    s[i] = static_cast<int16_t>(std::lround(amp * std::sin(kTau * cycles * double(i) / double(frames))));
  return s;
}

PitchVoice voiceOf(const std::vector<int16_t>& clip, int channels, bool loop, float rate = 1) {
  PitchVoice v;
  v.samples = clip.data();
  v.frames = clip.size() / static_cast<size_t>(channels);
  v.channels = channels;
  v.loop = loop;
  v.rate = rate;
  return v;
}

TEST(PitchVoice, ReadsTheClipAtItsRate) {
  const std::vector<int16_t> ramp = {0, 100, 200, 300, 400, 500, 600, 700, 800, 900};
  struct Case {
    float rate;
    std::vector<int16_t> out;
  };
  for (const Case& c : std::vector<Case>{{1, {0, 100, 200, 300}},
                                         {2, {0, 200, 400, 600}},
                                         {0.5f, {0, 50, 100, 150}},
                                         {0.25f, {0, 25, 50, 75}},
                                         {8, {0, 400, 800, 0}}}) {  // clamped to 4; past the end: silence
    PitchVoice v = voiceOf(ramp, 1, false, c.rate);
    std::vector<int16_t> out(4, -1);
    renderPitched(v, c.rate, out.data(), out.size());
    EXPECT_EQ(out, c.out) << "rate " << c.rate;
  }
  // Stereo frames keep their channels apart.
  const std::vector<int16_t> lr = {1000, -1000, 2000, -2000, 3000, -3000, 4000, -4000};
  PitchVoice v = voiceOf(lr, 2, false, 2);
  std::vector<int16_t> out(4);
  renderPitched(v, 2, out.data(), 2);
  EXPECT_EQ(out, (std::vector<int16_t>{1000, -1000, 3000, -3000}));
}

TEST(PitchVoice, ARateChangeGlidesAcrossTheBufferWithoutAJump) {
  // A 441 Hz tone at 44.1 kHz: its largest step between samples is about amp × 2π × 441 / 44100.
  const std::vector<int16_t> tone = sine(44100, 441);
  const double maxStepAtRate1 = 20000 * kTau * 441 / 44100;
  for (float target : {2.0f, 0.5f, 3.5f}) {
    PitchVoice v = voiceOf(tone, 1, true, 1);
    std::vector<int16_t> out(4096);
    renderPitched(v, 1, out.data(), 1024);
    renderPitched(v, target, out.data() + 1024, 1024);  // glide from 1 to the target
    renderPitched(v, target, out.data() + 2048, 2048);  // then steady
    EXPECT_FLOAT_EQ(v.rate, target);
    const double bound = maxStepAtRate1 * std::max(1.0f, target) * 1.05 + 2;
    for (size_t i = 1; i < out.size(); ++i)
      ASSERT_LE(std::abs(out[i] - out[i - 1]), bound) << "a jump at sample " << i << ", target " << target;
    // The glide covers the frames of the mean rate; the steady part those of the target.
    const double expected = 1024 * 1.0 + 1024 * (1 + target) / 2 + 2048 * target;
    EXPECT_NEAR(v.position, std::fmod(expected, 44100.0), 1.0 + target) << target;
  }
}

TEST(PitchVoice, ALoopWrapsWithoutASeamAndAOneShotEndsInSilence) {
  const std::vector<int16_t> tone = sine(1000, 10);
  PitchVoice loop = voiceOf(tone, 1, true, 1.37f);
  std::vector<int16_t> out(3000);
  renderPitched(loop, 1.37f, out.data(), out.size());  // wraps four times
  EXPECT_FALSE(loop.ended);
  const double bound = 20000 * kTau * 10 / 1000 * 1.37 * 1.05 + 2;
  for (size_t i = 1; i < out.size(); ++i) ASSERT_LE(std::abs(out[i] - out[i - 1]), bound) << i;

  PitchVoice once = voiceOf(tone, 1, false, 2);
  std::vector<int16_t> tail(600, 7);
  renderPitched(once, 2, tail.data(), tail.size());
  EXPECT_TRUE(once.ended);
  for (size_t i = 500; i < tail.size(); ++i) ASSERT_EQ(tail[i], 0) << "silence after the end, sample " << i;
  renderPitched(once, 2, tail.data(), 10);
  EXPECT_EQ(tail[0], 0);

  PitchVoice empty;  // no clip at all: silence, and over at once
  renderPitched(empty, NAN, tail.data(), 4);
  EXPECT_TRUE(empty.ended);
  EXPECT_EQ(tail[3], 0);
}

}  // namespace
