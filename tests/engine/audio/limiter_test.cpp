// The effects group's limiter and the mix bus: a mix that would clip comes out under full scale with a
// gain that glides rather than steps, recovers to exactly 1 afterwards, and a quiet mix passes
// untouched (only delayed); the bus sums its voices, holds the effects over the music without
// touching the music, and hands slots back when a voice ends.

#include "audio/limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/effects_bus.h"

namespace {

using engine::EffectsBus;
using engine::Limiter;
using engine::PitchVoice;

constexpr double kTau = 6.283185307179586;
constexpr int kRate = 44100;

// Stereo frames of a sine of amplitude `amp` (full scale = 1) at `hz`.
std::vector<float> stereoSine(size_t frames, double amp, double hz, double phase = 0) {
  std::vector<float> s(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    const float v = static_cast<float>(amp * std::sin(kTau * hz * double(i) / kRate + phase));
    s[2 * i] = v;
    s[2 * i + 1] = -v;
  }
  return s;
}

TEST(Limiter, AQuietMixPassesUntouchedOnlyDelayed) {
  Limiter lim(kRate);
  const std::vector<float> in = stereoSine(5000, 0.9, 440);
  std::vector<float> out = in;
  for (size_t at = 0; at < out.size(); at += 2 * 700)  // in pieces, as the mixer hands them in
    lim.process(out.data() + at, std::min<size_t>(700, (out.size() - at) / 2), 2);
  const size_t d = static_cast<size_t>(lim.delay());
  ASSERT_GT(d, 0u);
  for (size_t i = 0; i < d * 2; ++i) EXPECT_EQ(out[i], 0.f);
  for (size_t i = d * 2; i < out.size(); ++i) ASSERT_EQ(out[i], in[i - d * 2]) << i;
  EXPECT_EQ(lim.gain(), 1.f);
}

TEST(Limiter, AMixThatWouldClipStaysUnderFullScaleAndRecovers) {
  struct Case {
    const char* what;
    std::vector<float> loud;
  };
  // A landing over the engine: two loud tones summed (peak 1.7); and a lone spike of 3 in silence.
  std::vector<float> landing = stereoSine(8000, 0.9, 220);
  const std::vector<float> thud = stereoSine(8000, 0.8, 97, 0.3);
  for (size_t i = 0; i < landing.size(); ++i) landing[i] += thud[i];
  std::vector<float> spike(8000 * 2, 0.f);
  spike[2 * 4000] = 3.f;
  spike[2 * 4000 + 1] = -2.f;
  const Case cases[] = {{"landing", landing}, {"spike", spike}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Limiter lim(kRate);
    std::vector<float> x = c.loud;
    const std::vector<float> tail = stereoSine(kRate, 0.5, 330);  // a quiet second after it
    x.insert(x.end(), tail.begin(), tail.end());
    float worst = 0, lastGain = 1, steepest = 0;
    for (size_t i = 0; i < x.size() / 2; ++i) {
      lim.process(&x[2 * i], 1, 2);
      worst = std::max({worst, std::fabs(x[2 * i]), std::fabs(x[2 * i + 1])});
      steepest = std::max(steepest, lastGain - lim.gain());
      lastGain = lim.gain();
    }
    EXPECT_LE(worst, lim.ceiling());
    EXPECT_LE(lim.ceiling(), 1.f);
    EXPECT_LT(steepest, 0.02f) << "the gain glides down over the look-ahead, it does not step";
    EXPECT_EQ(lim.gain(), 1.f) << "back to exactly 1 once the loud part is over";
    const size_t d = static_cast<size_t>(lim.delay()), n = x.size();
    for (size_t i = n - 2000; i < n; ++i)
      ASSERT_EQ(x[i], tail[i - (n - tail.size()) - 2 * d]) << "quiet tail untouched";
  }
}

TEST(Limiter, ABrokenSampleIsSilencedNotSpread) {
  Limiter lim(kRate);
  std::vector<float> x = stereoSine(400, 0.5, 440);
  x[200] = std::nanf("");
  lim.process(x.data(), 400, 2);
  for (float v : x) ASSERT_TRUE(std::isfinite(v));
  EXPECT_EQ(lim.gain(), 1.f);
}

// A mono 16-bit clip of a constant level.
std::vector<int16_t> level(size_t frames, int16_t v) { return std::vector<int16_t>(frames, v); }

PitchVoice voiceOf(const std::vector<int16_t>& clip, bool loop) {
  PitchVoice v;
  v.samples = clip.data();
  v.frames = clip.size();
  v.channels = 1;
  v.loop = loop;
  return v;
}

TEST(EffectsBus, SumsItsVoicesUnderFullScaleAndLetsQuietOnesThrough) {
  const std::vector<int16_t> loud = level(4000, 30000), quiet = level(4000, 9000);
  {
    EffectsBus bus(kRate, 1);
    ASSERT_GE(bus.start(voiceOf(loud, true), 1, 1), 0);
    ASSERT_GE(bus.start(voiceOf(loud, true), 1, 1), 0);  // 60000 together: past full scale
    std::vector<int16_t> out(3000);
    bus.render(out.data(), out.size());
    int worst = 0;
    for (int16_t v : out) worst = std::max(worst, std::abs(static_cast<int>(v)));
    EXPECT_LE(worst, static_cast<int>(32768 * bus.limiter().ceiling()) + 1);
    EXPECT_GT(worst, 30000) << "limited, not silenced";
  }
  {
    EffectsBus bus(kRate, 1);
    ASSERT_GE(bus.start(voiceOf(quiet, true), 1, 1), 0);
    std::vector<int16_t> out(3000);
    bus.render(out.data(), out.size());
    for (size_t i = static_cast<size_t>(bus.limiter().delay()); i < out.size(); ++i)
      ASSERT_EQ(out[i], 9000) << i;
  }
}

// Loud effects over loud music: the sum stays under full scale and the music alone is left as it is.
TEST(EffectsBus, HoldsEffectsOverTheMusicAndLeavesTheMusicAlone) {
  const std::vector<int16_t> music = level(8000, 26000), thud = level(8000, 20000);
  {
    EffectsBus bus(kRate, 1);
    ASSERT_GE(bus.start(voiceOf(music, true), 1, 1, true), 0);
    ASSERT_GE(bus.start(voiceOf(thud, true), 1, 1), 0);
    std::vector<int16_t> out(6000);
    bus.render(out.data(), out.size());
    int worst = 0;
    for (int16_t v : out) worst = std::max(worst, static_cast<int>(v));
    EXPECT_LE(worst, static_cast<int>(32768 * bus.limiter().ceiling()) + 1);
    EXPECT_GT(worst, 26000) << "the music goes on under the dipped effect";
    EXPECT_LT(bus.limiter().gain(), 0.5f);
  }
  {
    EffectsBus bus(kRate, 1);
    ASSERT_GE(bus.start(voiceOf(music, true), 1, 1, true), 0);
    std::vector<int16_t> out(3000);
    bus.render(out.data(), out.size());
    for (size_t i = static_cast<size_t>(bus.limiter().delay()); i < out.size(); ++i)
      ASSERT_EQ(out[i], 26000) << i;
  }
}

TEST(EffectsBus, AnEndedVoiceFreesItsSlotOnceStopped) {
  EffectsBus bus(kRate, 1);
  const std::vector<int16_t> shortClip = level(100, 1000), longClip = level(100000, 1000);
  for (int i = 0; i < EffectsBus::kVoices; ++i) ASSERT_EQ(bus.start(voiceOf(longClip, true), 1, 1), i);
  EXPECT_EQ(bus.start(voiceOf(shortClip, false), 1, 1), -1) << "all busy: the sound is skipped";

  bus.stop(3);  // the mixer lets go of it at its next pass
  EXPECT_EQ(bus.start(voiceOf(shortClip, false), 1, 1), -1);
  std::vector<int16_t> out(256);
  bus.render(out.data(), out.size());
  ASSERT_EQ(bus.start(voiceOf(shortClip, false), 1, 1), 3);
  bus.render(out.data(), out.size());  // 256 frames: the 100-frame one-shot has played out
  EXPECT_TRUE(bus.ended(3));
  bus.stop(3);
  EXPECT_FALSE(bus.ended(3));
  EXPECT_EQ(bus.start(voiceOf(shortClip, false), 1, 1), 3) << "an ended voice's slot is free at once";
}

}  // namespace
