// Audio sources keep their play state and timing without a device; clip
// lengths come from the file; a device that cannot open falls back to SDL's
// dummy driver with one warning.

#include "engine/audio_source.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "audio/audio_device.h"
#include "engine/engine_fixture.h"
#include "engine/scoped_context.h"

namespace {

using namespace engine;

// A mono 16-bit PCM WAV file of `seconds` at `rate` Hz.
std::vector<uint8_t> makeWav(double seconds, uint32_t rate = 8000, uint16_t channels = 1) {
  // Two bytes per sample: 1.5 s of mono at 8000 Hz gives 24000 bytes, and 0.25 s of stereo at
  // 44100 Hz gives 44100.
  uint32_t dataBytes = static_cast<uint32_t>(seconds * rate) * channels * 2;
  std::vector<uint8_t> f;
  auto put = [&](const void* p, size_t n) {
    f.insert(f.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
  };
  // Copies the value in host byte order, which matches WAV's little-endian fields on a
  // little-endian machine.
  auto u32 = [&](uint32_t v) { put(&v, 4); };
  auto u16 = [&](uint16_t v) { put(&v, 2); };
  put("RIFF", 4), u32(36 + dataBytes), put("WAVE", 4);
  put("LIST", 4), u32(4), put("INFO", 4);  // an extra chunk before "fmt " must be skipped
  put("fmt ", 4), u32(16), u16(1), u16(channels), u32(rate), u32(rate * channels * 2), u16(channels * 2),
      u16(16);
  put("data", 4), u32(dataBytes);
  // The samples are all zero: the length tests depend on the header and the byte count, not on the
  // sound.
  f.resize(f.size() + dataBytes, 0);
  return f;
}

TEST(AudioClipLength, ReadsWavHeadersAndRejectsOtherBytes) {
  std::string error;
  auto wav = makeWav(1.5);
  EXPECT_NEAR(audioClipLength(wav.data(), wav.size(), &error), 1.5, 1e-6) << error;
  auto stereo = makeWav(0.25, 44100, 2);
  EXPECT_NEAR(audioClipLength(stereo.data(), stereo.size(), &error), 0.25, 1e-4);

  struct Bad {
    std::vector<uint8_t> bytes;
    const char* why;
  };
  // The headers take 56 bytes, so the whole file is 16056 and half of it 8028. That leaves 7972
  // data bytes at 16000 a second, about 0.498 s, although the data chunk still announces 16000.
  auto truncated = makeWav(1.0);
  truncated.resize(truncated.size() / 2);  // a cut-off file counts only what is there
  EXPECT_NEAR(audioClipLength(truncated.data(), truncated.size(), &error), 0.5, 0.01);
  auto noData = makeWav(1.0);
  // 12 bytes of RIFF header, 12 of LIST and 24 of fmt make 48, so the cut falls exactly where the
  // data chunk would begin.
  noData.resize(48);  // RIFF + LIST + fmt, no data chunk
  // Each entry fails at a different stage: too few bytes, enough bytes but no known signature, a
  // valid WAV start without samples, and an Ogg signature with nothing usable behind it.
  std::vector<Bad> bad = {
      {{'h', 'e', 'l', 'l', 'o'}, "too short"},
      {std::vector<uint8_t>(64, 'x'), "not a WAV or OGG"},
      {noData, "no data chunk"},
      {{'O', 'g', 'g', 'S', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "OGG file"},
  };
  for (auto& b : bad) {
    // Emptied each round so that a message left by the previous case can't satisfy the search
    // below.
    error.clear();
    EXPECT_LT(audioClipLength(b.bytes.data(), b.bytes.size(), &error), 0) << b.why;
    EXPECT_NE(error.find(b.why), std::string::npos) << error;
  }
}

// Gives each test a source on an active object with a half-second clip. The clip has only a name
// and a length, no file or samples, so timing rests on the length alone. The clip is assigned
// after the component is added, which leaves the source silent until a test calls Play.
class AudioSourceTest : public enginetest::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    clip = std::make_shared<AudioClip>();
    clip->name = "click";
    clip->length = 0.5f;
    source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->clip = clip;
  }
  std::shared_ptr<AudioClip> clip;
  // Not owned here: the component belongs to its game object.
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthThenStops) {
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  advance(0.25);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.25f, 0.02f);
  // 0.25 + 0.3 = 0.55 s, just past the 0.5 s clip; the position then reads 0 again rather than
  // staying at the end.
  advance(0.3);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndStopEndsIt) {
  source->Play();
  source->loop = true;  // set after Play, as the music component does
  // Four full passes of 0.5 s and 0.1 s into the fifth, so the position wraps instead of growing.
  advance(2.1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.1f, 0.03f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DelayedPlayStartsLaterAndPauseDoesNotHoldSound) {
  source->PlayDelayed(1);
  EXPECT_TRUE(source->isPlaying());  // asked to play: waiting for its start
  EXPECT_EQ(source->time(), 0);
  Time::setTimeScale(0);  // sound runs on real time, paused or not
  advance(1.25);
  // 1.25 s less the 1 s delay leaves 0.25 s of clip played, even with the time scale at 0.
  EXPECT_NEAR(source->time(), 0.25f, 0.02f);
  advance(0.3);
  EXPECT_FALSE(source->isPlaying());
  source->PlayDelayed(5);
  // Stop must also cancel a start that is still waiting; the advance below runs past the moment it
  // would have begun.
  source->Stop();
  advance(5.1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutClipWarnsAndDisablingStops) {
  source->clip = nullptr;
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(logged("AudioSource on \"speaker\": Play with no clip"));
  source->clip = clip;
  source->Play();
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledWithAClip) {
  GameObject* go = GameObject::Create("music");
  // Deactivated before the component is added, so the clip is in place by the time the source is
  // first enabled.
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = clip;
  EXPECT_FALSE(s->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  auto* silent = GameObject::Create("quiet")->AddComponent<AudioSource>();  // no clip: no warning, no sound
  EXPECT_FALSE(silent->isPlaying());
  EXPECT_FALSE(logged("quiet"));
}

// NaN is the case to watch: it compares false with everything, so a clamp made only of comparisons
// can let it through. Here it has to come out as 0.
TEST_F(AudioSourceTest, ListenerVolumeIsClampedToUnitRange) {
  for (auto [in, out] :
       std::vector<std::pair<float, float>>{{0.5f, 0.5f}, {-1, 0}, {3, 1}, {NAN, 0}, {1, 1}}) {
    AudioListener::setVolume(in);
    EXPECT_EQ(AudioListener::volume(), out) << in;
  }
}

TEST_F(AudioSourceTest, GroupGainsApplyUnderTheMasterVolume) {
  auto* music = GameObject::Create("music")->AddComponent<AudioSource>();
  music->group = AudioGroup::Music;
  music->volume = 0.5f;
  auto* fx = GameObject::Create("fx")->AddComponent<AudioSource>();
  AudioListener::setVolume(1);
  AudioListener::setGroupVolume(AudioGroup::Music, 0.5f);
  AudioListener::setGroupVolume(AudioGroup::Effects, 2);  // clamped
  // Source 0.5 × group 0.5 × master 1 = 0.25. The other source has no group set and plays at full
  // gain, its group's 2 having been cut to 1.
  EXPECT_FLOAT_EQ(AudioListener::effectiveVolume(*music), 0.25f);
  EXPECT_FLOAT_EQ(AudioListener::effectiveVolume(*fx), 1.0f);
  AudioListener::setVolume(0);  // the mute rules still silence every group
  EXPECT_EQ(AudioListener::effectiveVolume(*music), 0.0f);
  EXPECT_EQ(AudioListener::effectiveVolume(*fx), 0.0f);
  AudioListener::setVolume(1);
  fx->mute = true;
  EXPECT_EQ(AudioListener::effectiveVolume(*fx), 0.0f);
  AudioListener::setGroupVolume(AudioGroup::Music, NAN);
  EXPECT_EQ(AudioListener::groupVolume(AudioGroup::Music), 0.0f);
}

TEST_F(AudioSourceTest, AOneShotLastsItsLengthOverThePitchItStartedWith) {
  struct Case {
    float pitch;
    float played;  // rate it plays at
  };
  // The rate is held between 0.25 and 4, and NaN plays as 1. At pitch 10 the 0.5 s clip lasts
  // 0.125 s; at 0.01 it lasts 2 s.
  for (Case c : {Case{1, 1}, Case{2, 2}, Case{0.5f, 0.5f}, Case{10, 4}, Case{0.01f, 0.25f}, Case{NAN, 1}}) {
    source->pitch = c.pitch;
    source->Play();
    source->pitch = 1;  // a change while playing does not stretch the sound already started
    const double lasts = clip->length / c.played;
    // Checks 0.05 s either side of the expected end. The position counts clip seconds, not elapsed
    // ones: at rate 4, 0.075 s elapsed reads as 0.3, and the tolerance scales with the rate too.
    advance(lasts - 0.05);
    EXPECT_TRUE(source->isPlaying()) << c.pitch;
    EXPECT_NEAR(source->time(), (lasts - 0.05) * c.played, 0.03 * c.played)
        << "seconds of the clip, " << c.pitch;
    advance(0.1);
    EXPECT_FALSE(source->isPlaying()) << c.pitch;
  }
}

TEST_F(AudioSourceTest, EveryPlayWithAClipIsRecordedWithItsObjectPitchAndGain) {
  ASSERT_TRUE(AudioSource::playHistory().empty()) << "a new engine has played nothing";
  GameObject* bike = GameObject::Create("bike");
  GameObject* engineObj = GameObject::Create("engine");
  engineObj->transform()->SetParent(bike->transform());
  auto* engineSrc = engineObj->AddComponent<AudioSource>();
  engineSrc->clip = clip;
  engineSrc->volume = 0.5f;
  engineSrc->pitch = 1.5f;
  AudioListener::setVolume(1);
  AudioListener::setGroupVolume(AudioGroup::Effects, 0.8f);
  advance(0.5);
  engineSrc->Play();
  source->clip = nullptr;
  source->Play();  // no clip: nothing played, nothing recorded
  AudioListener::setVolume(0);
  source->clip = clip;
  // The master volume is 0 only around this call, so the recorded gain of 0 shows it is taken when
  // the play is requested, not when the delayed sound starts.
  source->PlayDelayed(2);
  AudioListener::setVolume(1);
  AudioListener::setGroupVolume(AudioGroup::Effects, 1);

  // Held by reference and read again after the loop below, so it must follow the live history.
  const auto& h = AudioSource::playHistory();
  ASSERT_EQ(h.size(), 2u);
  EXPECT_EQ(h[0].object, "bike/engine");
  EXPECT_EQ(h[0].clip, "click");
  EXPECT_FLOAT_EQ(h[0].pitch, 1.5f);
  // Volume 0.5 × effects group 0.8 × master 1; the source never sets a group, so Effects is the
  // default.
  EXPECT_FLOAT_EQ(h[0].gain, 0.4f);
  EXPECT_NEAR(h[0].time, 0.5, 0.02);
  EXPECT_EQ(h[1].object, "speaker");
  EXPECT_EQ(h[1].gain, 0.0f) << "muted when it was asked for";

  // With the two plays above this makes kPlayHistory + 12 records, so 12 are dropped, the
  // "bike/engine" one first.
  for (size_t i = 0; i < AudioSource::kPlayHistory + 10; ++i) source->Play();
  EXPECT_EQ(h.size(), AudioSource::kPlayHistory) << "the oldest plays make way";
  EXPECT_EQ(AudioSource::playsDropped(), 12u);
  EXPECT_EQ(h.front().object, "speaker");
}

TEST(AudioDeviceFallback, NoUsableDriverFallsBackToDummyWithOneWarning) {
  enginetest::ScopedContext run;  // the device is the current run's
  Debug::SetEcho(false);
  Debug::ClearLog();
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied before setenv, which may invalidate the pointer getenv returned; afterwards the pointer
  // only tells whether the variable was set.
  std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    // Lives in an inner scope so that its destruction, which must clear the current device, can be
    // checked straight after.
    auto dev = AudioDevice::open();
    ASSERT_TRUE(dev->usable());
    EXPECT_EQ(dev->driver(), "dummy");
    EXPECT_EQ(AudioDevice::current(), dev.get());
    int warnings = 0;
    for (auto& l : Debug::Lines()) warnings += l.warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(Debug::Contains("dummy driver"));
  }
  EXPECT_EQ(AudioDevice::current(), nullptr);
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  // Must follow the restored environment, because SDL resets a hint to the value of its
  // environment variable.
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  Debug::SetEcho(true);
}

}  // namespace
