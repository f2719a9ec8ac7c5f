// The mute switch, the music that survives scene loads, and the menu's sound sources.

#include <gtest/gtest.h>

#include <set>

#include "engine/audio_source.h"
#include "engine/resources.h"
#include "game/audio/sfx_voices.h"
#include "game/audio/sounds.h"
#include "game/game_test_fixture.h"

namespace gametest {
namespace {

using namespace engine;

class Audio : public GameTest {};

// The picture is centred on the object's position, and its inset of -70 with a size of 140 reaches
// 70 pixels each way. Around (640, 360) that covers x 570 to 710 and y 290 to 430, so the first
// two taps hit it and the one at (100, 100) misses.
TEST_F(Audio, TheSwitchTogglesVolumePictureAndFlagWithItsLogLines) {
  loadScene(R"({"objects": [{"name": "mute", "position": [0.5, 0.5, 0], "scale": [0, 0, 0], "components": [
    {"type": "ScreenImage", "texture": "buttons/sound_on", "pixelInset": [-70, -70, 140, 140]},
    {"type": "mute", "muteTex": "buttons/sound_on", "unMuteTex": "buttons/sound_off"}]}]})");
  frames(1);
  ScreenImage* img = obj("mute")->GetComponent<ScreenImage>();
  EXPECT_EQ(mute::Mee.get(), obj("mute")->GetComponent<mute>());

  tapAt({640, 360});
  EXPECT_TRUE(mute::mute1);
  EXPECT_EQ(AudioListener::volume(), 0);
  EXPECT_EQ(img->texture->name, "buttons/sound_off");
  tapAt({640, 360});
  EXPECT_FALSE(mute::mute1);
  EXPECT_EQ(AudioListener::volume(), 1);
  EXPECT_EQ(img->texture->name, "buttons/sound_on");
  // Exactly two lines are expected, one for each tap on the switch, so any other message logged by
  // then also fails the test.
  ASSERT_EQ(Debug::Lines().size(), 2u);
  EXPECT_EQ(Debug::Lines()[0].text, "Mute clicked");
  EXPECT_EQ(Debug::Lines()[1].text, "unMute clicked");

  tapAt({100, 100});  // beside the switch
  EXPECT_FALSE(mute::mute1);
}

TEST_F(Audio, TheMusicKeepsPlayingWithoutARestartAcrossSceneLoads) {
  loadNamed("Startup");
  frames(1);
  AudioSource* src = sounds::SoundSource.get();
  ASSERT_NE(src, nullptr);
  ASSERT_TRUE(src->clip);
  EXPECT_EQ(src->clip->name, "music/menu");
  EXPECT_TRUE(src->loop);
  EXPECT_TRUE(src->isPlaying());
  // The serial tells a restart from uninterrupted play, which isPlaying() cannot: a clip started
  // again would still report that it is playing.
  const uint32_t serial = src->playSerial();
  Loading::levelName = "MenuNew";
  // MenuNew is loaded twice with another scene in between, so the music has to survive both
  // leaving the menu and coming back to it.
  for (const char* s : {"MenuNew", "LoadingScene", "MenuNew"}) {
    loadNamed(s);
    advance(1.2);
  }
  EXPECT_EQ(sounds::SoundSource.get(), src) << "the same source";
  EXPECT_EQ(src->playSerial(), serial) << "never restarted";
  EXPECT_TRUE(src->isPlaying());
  // A scene load that added another source to the surviving object would raise this count, even if
  // the static pointer still named the first one.
  EXPECT_EQ(obj("Music")->GetComponents<AudioSource>().size(), 1u);
}

// Both sources have playOnAwake off, so any playing seen here was started by the components and
// not by the source itself.
TEST_F(Audio, MenuSoundsRestartTheirClipAndTheStuntSoundPlaysOnceAtStart) {
  loadScene(R"({"objects": [
    {"name": "menuSounds", "components": [{"type": "AudioSource", "playOnAwake": false},
      {"type": "bikeSelSound", "nextBikeSound": "sfx/bike_select", "nextLevelSound": "sfx/level_page"}]},
    {"name": "stunt", "components": [{"type": "AudioSource", "playOnAwake": false},
      {"type": "justSound", "stuntSound": "sfx/stunt"}]}]})");
  frames(1);
  ASSERT_TRUE(bikeSelSound::mee);
  AudioSource* menu = obj("menuSounds")->GetComponent<AudioSource>();
  bikeSelSound::mee->playBikeSound();
  EXPECT_EQ(menu->clip->name, "sfx/bike_select");
  EXPECT_TRUE(menu->isPlaying());
  const uint32_t serial = menu->playSerial();
  bikeSelSound::mee->playLevelSound();
  EXPECT_EQ(menu->clip->name, "sfx/level_page");
  // The first clip is still current when the second is asked for, so a higher serial shows that a
  // new play began and the clip was not merely swapped.
  EXPECT_GT(menu->playSerial(), serial);

  AudioSource* stunt = obj("stunt")->GetComponent<AudioSource>();
  EXPECT_EQ(justSound::mee.get(), obj("stunt")->GetComponent<justSound>());
  EXPECT_EQ(stunt->clip->name, "sfx/stunt");
  EXPECT_TRUE(stunt->isPlaying());
  EXPECT_EQ(Debug::Count("bbbbbbbbbbbbbbbbbb"), 1);
}

// With a cap of 3, land, block and spring fill the voices; crash then takes the place of land, and
// flip that of block. Spring, crash and flip remain.
TEST_F(Audio, OneShotsAreCappedAndTheOldestMakesWayAsEffects) {
  loadScene(R"({"objects": [{"name": "speaker"}]})");
  SfxVoices voices;
  voices.create(obj("speaker"), 3);
  const char* clips[] = {"sfx/land", "sfx/block", "sfx/spring", "sfx/crash", "sfx/flip"};
  for (const char* c : clips) {
    ASSERT_NE(voices.play(Resources::LoadClip(c), 0.5f, 1.25f), nullptr) << c;
    frames(1);  // one a frame, so "oldest" is well defined
  }
  EXPECT_EQ(voices.play(nullptr, 1), nullptr) << "no clip: nothing taken";
  EXPECT_EQ(voices.playing(), 3) << "never more than the cap at once";
  // A set is compared because which source holds which clip depends on the order of reuse, and
  // that order is not what is being checked.
  std::set<std::string> held;
  for (AudioSource* s : obj("speaker")->GetComponents<AudioSource>()) {
    held.insert(s->clip->name);
    EXPECT_EQ(s->group, AudioGroup::Effects);
    EXPECT_FLOAT_EQ(s->pitch, 1.25f);
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
  }
  EXPECT_EQ(held, (std::set<std::string>{"sfx/spring", "sfx/crash", "sfx/flip"}))
      << "the two oldest made way";
  advance(1.5);  // all over: a free source is taken before any playing one
  voices.play(Resources::LoadClip("sfx/land"), 1);
  EXPECT_EQ(voices.playing(), 1);
}

TEST_F(Audio, TheMusicPlaysInTheMusicGroup) {
  loadScene(
      R"({"objects": [{"name": "music", "components": [{"type": "sounds", "SoundClip": "music/menu"}]}]})");
  frames(1);
  ASSERT_TRUE(sounds::SoundSource);
  EXPECT_EQ(sounds::SoundSource->group, AudioGroup::Music);
  EXPECT_TRUE(sounds::SoundSource->isPlaying());
}

}  // namespace
}  // namespace gametest
