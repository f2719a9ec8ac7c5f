// The options in a shipped level: a rebound key drives the bike (and the key it
// replaced does not), the touch buttons show by the mode and the input seen,
// the level's sound is music or an effect, and muting silences any volume.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/input.h"
#include "engine/player_prefs.h"
#include "game/audio/mute.h"
#include "game/options/game_options.h"
#include "game/options/touch_button_visibility.h"
#include "game/ride/ride_fixture.h"

namespace ridetest {
namespace {

class OptionsRide : public RideTest {
 protected:
  std::vector<float> buttonAlphas() {
    std::vector<float> a;
    for (const char* n : {"Acceleration", "back", "tiltleft", "tiltright"})
      a.push_back(GameObject::Find(n)->GetComponent<ScreenImage>()->color.a);
    return a;
  }
  std::vector<Rect> buttonRects() {
    std::vector<Rect> r;
    for (const char* n : {"Acceleration", "back", "tiltleft", "tiltright"})
      r.push_back(GameObject::Find(n)->GetComponent<ScreenImage>()->screenRect());
    return r;
  }
};

TEST_F(OptionsRide, AReboundKeyDrivesTheBikeAndTheKeyItReplacedDoesNot) {
  PlayerPrefs::SetString("options.keys.throttle", "I,W,GamepadRightTrigger");
  PlayerPrefs::SetString("options.keys.leanBack", "Left,A,GamepadX");
  loadLevel("TraxLevel-2");
  ASSERT_NE(bike(), nullptr);
  struct Case {
    const char* device;
    bool accelerate, left;
  } cases[] = {
      {"I", true, false},         // the new throttle key
      {"Up", false, false},       // the old one, moved away
      {"W", true, false},         // the second throttle key, untouched
      {"GamepadX", false, true},  // a gamepad button bound to lean back
  };
  for (const Case& c : cases) {
    state().input.deviceKeyDown(c.device);
    frames(2);
    EXPECT_EQ(RideProbe::accelerate(*bike()), c.accelerate) << c.device;
    EXPECT_EQ(RideProbe::left(*bike()), c.left) << c.device;
    state().input.deviceKeyUp(c.device);
    frames(2);
    EXPECT_FALSE(RideProbe::accelerate(*bike())) << c.device << " released";
  }
  // Held for a while, the new key moves the bike forward.
  GameObject* body = GameObject::Find("body");
  ASSERT_NE(body, nullptr);
  const float x0 = body->transform()->position().x;
  state().input.deviceKeyDown("I");
  advance(2);
  state().input.deviceKeyUp("I");
  EXPECT_GT(body->transform()->position().x, x0 + 1);
}

TEST_F(OptionsRide, TouchButtonsShowByModeAndInputSeenWithTheirRectanglesKept) {
  loadLevel("TraxLevel-2");
  const std::vector<Rect> rects = buttonRects();
  const std::vector<float> shown = buttonAlphas();
  ASSERT_GT(shown[0], 0.25f);
  const std::vector<float> hidden(4, 0.0f);
  auto touchThrottle = [&] {
    const Vector2 p = centre("Acceleration");
    state().input.touchDown(0, p);
    frames(2);
    const bool drove = RideProbe::accelerate(*bike());
    state().input.touchUp(0);
    frames(2);
    return drove;
  };
  auto rideWithKeys = [&] {
    state().input.keyDown("Up");
    frames(2);
    state().input.keyUp("Up");
    frames(2);
  };
  // always: whatever the input
  rideWithKeys();
  EXPECT_EQ(buttonAlphas(), shown);
  // never: hidden, and a touch on the spot still drives the bike
  options::setTouchButtons(options::TouchButtons::Never);
  frames(1);
  EXPECT_EQ(buttonAlphas(), hidden);
  EXPECT_TRUE(touchThrottle());
  EXPECT_EQ(buttonAlphas(), hidden);
  EXPECT_EQ(buttonRects(), rects);
  // auto: keys were seen last → hidden; a touch brings them back; keys hide them again
  options::setTouchButtons(options::TouchButtons::Auto);
  rideWithKeys();
  EXPECT_EQ(buttonAlphas(), hidden);
  EXPECT_TRUE(touchThrottle());
  EXPECT_EQ(buttonAlphas(), shown);
  rideWithKeys();
  EXPECT_EQ(buttonAlphas(), hidden);
  EXPECT_EQ(buttonRects(), rects);
  options::setTouchButtons(options::TouchButtons::Always);
  frames(1);
  EXPECT_EQ(buttonAlphas(), shown);
}

TEST_F(OptionsRide, TheLevelsLoopIsMusicItsFailSoundAnEffectAndMuteSilencesAnyVolume) {
  PlayerPrefs::SetInt("options.musicVolume", 40);
  PlayerPrefs::SetInt("options.effectsVolume", 70);
  loadLevel("TraxLevel-2");
  AudioSource* level = camer::mee->gameObject()->GetComponent<AudioSource>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->group, AudioGroup::Music);
  EXPECT_FLOAT_EQ(AudioListener::effectiveVolume(*level), 0.4f * level->volume);
  mute::mute1 = true;  // what the mute switch does
  AudioListener::setVolume(0);
  frames(2);  // the level's GUI passes leave a muted game at 0
  EXPECT_FLOAT_EQ(AudioListener::effectiveVolume(*level), 0.0f);
  options::setMusicVolume(100);
  frames(2);
  EXPECT_FLOAT_EQ(AudioListener::effectiveVolume(*level), 0.0f) << "muted is silent at any volume";
  mute::mute1 = false;
  frames(2);  // unmuted and not paused: the level's GUI pass sets the master volume to 1
  EXPECT_FLOAT_EQ(AudioListener::effectiveVolume(*level), level->volume);
  camer::mee->playLevelFailSound();
  EXPECT_EQ(level->group, AudioGroup::Effects);
  EXPECT_FLOAT_EQ(AudioListener::effectiveVolume(*level), 0.7f * level->volume);
}

}  // namespace
}  // namespace ridetest
