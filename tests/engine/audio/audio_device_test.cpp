// The sound device on SDL's dummy driver, which mixes in real time like a real one: a pitched
// source plays through the mixer's per-channel voice, and a one-shot ends when the voice has
// read its clip at the pitch, not when the mixer would have at the recorded rate.

#include "audio/audio_device.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "audio/register_audio.h"
#include "engine/audio_source.h"
#include "engine/engine_fixture.h"
#include "engine/game_object.h"

namespace {

using namespace engine;

// A mono 16-bit WAV tone of `seconds`.
void writeTone(const std::string& path, double seconds, uint32_t rate = 22050) {
  const uint32_t frames = static_cast<uint32_t>(seconds * rate), bytes = frames * 2;
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4), u32(36 + bytes), f.write("WAVEfmt ", 8), u32(16), u16(1), u16(1), u32(rate),
      u32(rate * 2), u16(2), u16(16), f.write("data", 4), u32(bytes);
  for (uint32_t i = 0; i < frames; ++i)
    u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(0.1 * i))));
}

class AudioDevicePitch : public enginetest::EngineFixture {
 protected:
  void SetUp() override {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    saved_ = old ? old : "";
    hadDriver_ = old != nullptr;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EngineFixture::SetUp();
    device_ = AudioDevice::open();
  }
  void TearDown() override {
    device_.reset();
    EngineFixture::TearDown();
    if (hadDriver_)
      setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }
  /// Runs frames in step with the wall clock, so the mixer's thread and the sources agree on time.
  void runFor(double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      frames(1, 0.01);
      device_->update();
    }
  }
  std::unique_ptr<AudioDevice> device_;
  std::string saved_;
  bool hadDriver_ = false;
};

TEST_F(AudioDevicePitch, APitchedOneShotEndsWhenItsVoiceHasReadTheClip) {
  ASSERT_TRUE(device_->usable());
  const std::string file = testing::TempDir() + "pitched_tone.wav";
  writeTone(file, 1.0);
  auto clip = std::make_shared<AudioClip>();
  clip->path = file;
  clip->name = "tone";
  std::string error;
  ASSERT_TRUE(device_->decode(*clip, &error)) << error;
  clip->length = 20;  // the source believes in a long clip: only the voice knows it is 1 s

  auto* loop = GameObject::Create("engine")->AddComponent<AudioSource>();
  loop->clip = clip;
  loop->loop = true;
  loop->pitch = 0.5f;
  loop->Play();
  auto* shot = GameObject::Create("shot")->AddComponent<AudioSource>();
  shot->clip = clip;
  shot->pitch = 4;
  shot->Play();
  runFor(0.1);
  EXPECT_EQ(device_->soundingVoices(), 2) << "both voices sound";
  for (float p : {1.0f, 3.0f, 0.3f}) {  // the loop's pitch moves while it plays
    loop->pitch = p;
    runFor(0.15);
  }
  EXPECT_TRUE(shot->isPlaying());
  EXPECT_EQ(device_->soundingVoices(), 1)
      << "the one-shot read its second at 4x and fell silent; the loop goes on";
  loop->Stop();
  runFor(0.05);
  EXPECT_EQ(device_->soundingVoices(), 0);
  std::remove(file.c_str());
}

// A scene's load only notes its clips: each is decoded at its first play, or one a frame in frames
// that decode nothing for a play, so a load never waits for the mixer's resampling.
TEST_F(AudioDevicePitch, LoadedClipsAreDecodedAtTheirFirstPlayOrOneAFrameLater) {
  ASSERT_TRUE(device_->usable());
  std::vector<std::shared_ptr<AudioClip>> clips;
  for (const char* name : {"first", "second", "third"}) {
    auto clip = std::make_shared<AudioClip>();
    clip->path = testing::TempDir() + name + "_tone.wav";
    writeTone(clip->path.string(), 0.2);
    std::string error;
    ASSERT_TRUE(loadClipFile(*clip, &error)) << error;
    EXPECT_NEAR(clip->length, 0.2f, 0.01f) << "the length comes from the header, before any decoding";
    clips.push_back(clip);
  }
  EXPECT_EQ(device_->pendingDecodes(), 3u) << "nothing decoded while loading";

  auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
  source->clip = clips[2];
  source->loop = true;
  source->Play();
  frames(1);
  device_->update();
  EXPECT_EQ(device_->soundingVoices(), 1) << "the clip played in the frame it was asked for";
  EXPECT_EQ(device_->pendingDecodes(), 2u) << "a frame that decoded for a play decodes nothing more";
  device_->update();
  EXPECT_EQ(device_->pendingDecodes(), 1u);
  device_->update();
  EXPECT_EQ(device_->pendingDecodes(), 0u);
  source->Stop();
  device_->update();
  for (auto& c : clips) std::remove(c->path.string().c_str());
}

}  // namespace
