// The ride's sounds on the shipped levels and bike, checked the way a tool would: through the
// headless dump's "sounds" (every source, its clip, pitch and gain) and "soundPlays" (every
// Play, in order). Bike states that are awkward to ride into are set on its bodies directly.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio_source.h"
#include "engine/collider.h"
#include "engine/rigidbody.h"
#include "engine/runner.h"
#include "game/audio/mute.h"
#include "game/results/level_complete.h"
#include "game/ride/destination_check.h"
#include "game/ride/ride_fixture.h"

namespace ridetest {
namespace {

using nlohmann::json;

class RideSoundsTest : public RideTest {
 protected:
  void SetUp() override {
    RideTest::SetUp();
    for (const char* k : {"Up", "Down", "Left", "Right"}) state().input.keyUp(k);
  }
  json dump() { return json::parse(dumpState()); }
  /// The dump's entry of the source that holds `clip` ("null" when none does).
  json source(const std::string& clip) {
    const json d = dump();
    for (const json& s : d["sounds"])
      if (s["clip"] == clip) return s;
    return nullptr;
  }
  float enginePitch() {
    json e = source("sfx/engine");
    EXPECT_FALSE(e.is_null()) << "no engine source";
    return e.is_null() ? 0.0f : e["pitch"].get<float>();
  }
  /// The plays of `clip` since game time `from`.
  std::vector<json> plays(const std::string& clip, double from = 0) {
    std::vector<json> out;
    const json d = dump();
    for (const json& p : d["soundPlays"])
      if (p["clip"] == clip && p["gameTime"].get<double>() >= from) out.push_back(p);
    return out;
  }
  void ride() {
    loadLevel("TraxLevel-2");  // no help screen: the bike answers at once
    advance(1.0);              // settled on the ground
  }
  float rearSpin() {
    return std::fabs(GameObject::Find("rear wheel")->GetComponent<Rigidbody>()->angularVelocity().z);
  }
  /// Moves the whole bike and rider by `by` metres, at rest.
  void move(Vector3 by) {
    for (Rigidbody* rb : GameObject::Find("Playerbike1")->GetComponentsInChildren<Rigidbody>()) {
      rb->MovePosition(rb->position() + by);
      rb->setVelocity({0, 0, 0});
      rb->setAngularVelocity({0, 0, 0});
    }
  }
  void lift(float height) { move({0, height, 0}); }
  void shift(float x) { move({x, 0, 0}); }
};

TEST_F(RideSoundsTest, EnginePitchRisesWithTheRearWheelUnderThrottleAndFallsAfterRelease) {
  ride();
  json e = source("sfx/engine");
  ASSERT_FALSE(e.is_null());
  EXPECT_EQ(e["object"], "Playerbike1/rideSounds");
  EXPECT_TRUE(e["playing"]);
  EXPECT_TRUE(e["loop"]);
  EXPECT_EQ(e["group"], "effects");
  const float idle = enginePitch();
  EXPECT_NEAR(idle, 0.8f, 0.05f) << "a bike at rest idles";

  state().input.keyDown("Up");
  std::vector<float> pitch{idle}, spin{rearSpin()};
  for (int i = 0; i < 4; ++i) {
    advance(0.5);
    pitch.push_back(enginePitch());
    spin.push_back(rearSpin());
  }
  for (size_t i = 1; i < pitch.size(); ++i) {
    EXPECT_GT(spin[i], spin[i - 1]) << "the throttle spins the rear wheel up, sample " << i;
    EXPECT_GT(pitch[i], pitch[i - 1]) << "and the engine follows it, sample " << i;
  }
  EXPECT_GT(pitch.back(), idle + 0.4f);
  const float revGain = source("sfx/engine")["gain"].get<float>();

  state().input.keyUp("Up");
  std::vector<float> after{pitch.back()};
  for (int i = 0; i < 4; ++i) {
    advance(0.5);
    after.push_back(enginePitch());
  }
  for (size_t i = 1; i < after.size(); ++i) EXPECT_LT(after[i], after[i - 1]) << "falling, sample " << i;
  EXPECT_LT(source("sfx/engine")["gain"].get<float>(), revGain) << "and quieter off the throttle";
  EXPECT_EQ(plays("sfx/engine").size(), 1u) << "one loop for the whole ride, never restarted";
}

TEST_F(RideSoundsTest, EngineWhinesHigherInTheAirThanOnTheGroundAtTheSameRevs) {
  // The rear wheel at the same spin, throttle held: once on the ground, once lifted clear of it.
  auto pitchAt = [&](float height) {
    ride();
    lift(height);
    state().input.keyDown("Up");
    frames(2);
    GameObject::Find("rear wheel")->GetComponent<Rigidbody>()->setAngularVelocity({0, 0, -30});
    advance(0.25);
    const float p = enginePitch();
    const float s = rearSpin();
    state().input.keyUp("Up");
    return std::pair{p, s};
  };
  auto [ground, groundSpin] = pitchAt(0);
  auto [air, airSpin] = pitchAt(6);
  EXPECT_GT(air - ground, 0.2f) << "spin on the ground " << groundSpin << ", in the air " << airSpin;
}

TEST_F(RideSoundsTest, ADropGivesOneLandingScaledByItsSpeedAndRollingGivesNone) {
  ride();
  state().input.keyDown("Up");
  advance(1.5);
  state().input.keyUp("Up");
  advance(1.0);
  EXPECT_TRUE(plays("sfx/land").empty()) << "rolling on the flat start is no landing";

  struct Drop {
    float height;
    std::vector<json> landings;
  };
  std::vector<Drop> drops{{0.3f, {}}, {2.0f, {}}};
  for (Drop& d : drops) {
    ride();
    const double from = Time::timeAsDouble();
    lift(d.height);
    advance(2.0);
    d.landings = plays("sfx/land", from);
  }
  for (const Drop& d : drops)
    EXPECT_EQ(d.landings.size(), 1u) << "a drop from " << d.height << " m: both wheels, one thud";
  ASSERT_EQ(drops[0].landings.size(), 1u);
  ASSERT_EQ(drops[1].landings.size(), 1u);
  // The heavier landing is louder (the gain may grow within the landing: read the source too).
  EXPECT_GT(drops[1].landings[0]["gain"].get<float>(), drops[0].landings[0]["gain"].get<float>());
  EXPECT_LT(drops[1].landings[0]["pitch"].get<float>(), drops[0].landings[0]["pitch"].get<float>())
      << "and deeper";
  EXPECT_EQ(drops[1].landings[0]["group"], "effects");
}

TEST_F(RideSoundsTest, ACrashPlaysItsSoundOnceAndStopsTheEngine) {
  ride();
  state().input.keyDown("Up");
  state().input.keyDown("Left");  // loops over backwards onto the rider
  for (int i = 0; i < 60 * 10 && !Motorcycle_Controller::crash; ++i) frames(1);
  ASSERT_TRUE(Motorcycle_Controller::crash) << "the ride should have crashed";
  frames(1);
  EXPECT_FALSE(source("sfx/engine")["playing"]) << "the engine stops at the crash";
  advance(3);  // the tumbling rider hits the ground again and again, the popup comes up
  EXPECT_EQ(plays("sfx/crash").size(), 1u);
  EXPECT_EQ(plays("sfx/engine").size(), 1u) << "and does not start again";
  EXPECT_TRUE(TryAgainPop::showingTryAgain);

  // A retry loads the level with the last ride's flags still up until the new ride's components
  // start: its engine runs all the same, and nothing of the old crash or finish is heard.
  BodyTriggerCs::finish = true;
  state().input.keyUp("Up");
  state().input.keyUp("Left");
  loadLevel("TraxLevel-2");
  advance(0.5);
  EXPECT_TRUE(source("sfx/engine")["playing"]);
  EXPECT_EQ(plays("sfx/engine").size(), 2u);
  EXPECT_EQ(plays("sfx/crash").size(), 1u);
}

TEST_F(RideSoundsTest, TheSoundsNeverFeedBackIntoTheRide) {
  // The same ride over jumps and landings, once with the ride's sounds and once without them.
  auto rideOnce = [&](bool withSounds) {
    TearDown();  // a fresh engine each time: game time and the physics world start over
    SetUp();
    auto r = SceneManager::LoadSceneImmediately("TraxLevel-2");
    EXPECT_TRUE(r.ok());
    if (!withSounds) GameObject::Find("rideSounds")->SetActive(false);  // never starts
    frames(2);
    state().input.keyDown("Up");
    advance(4);
    state().input.keyUp("Up");
    advance(1);
    std::vector<float> pose;
    for (Rigidbody* rb : GameObject::Find("Playerbike1")->GetComponentsInChildren<Rigidbody>())
      for (float v : {rb->position().x, rb->position().y, rb->rotation().z, rb->velocity().x})
        pose.push_back(v);
    return pose;
  };
  const std::vector<float> with = rideOnce(true);
  EXPECT_FALSE(plays("sfx/land").empty()) << "the ride should land somewhere";
  const std::vector<float> again = rideOnce(true);
  ASSERT_EQ(again, with) << "the ride repeats itself";
  EXPECT_EQ(rideOnce(false), with);
  EXPECT_EQ(GameObject::Find("rideSounds"), nullptr);
}

TEST_F(RideSoundsTest, AWheelOnTheFinishLineStopsTheEngineAtOnce) {
  ride();
  state().input.keyDown("Up");
  advance(0.5);
  ASSERT_TRUE(source("sfx/engine")["playing"]);
  // The finish line sees the front wheel, as its trigger would; the rider is still far from it.
  GameObject::Find("finishLine")
      ->GetComponent<destinationCheck>()
      ->OnTriggerEnter(GameObject::Find("front wheel")->GetComponent<Collider>());
  frames(1);
  EXPECT_FALSE(BodyTriggerCs::finish);
  EXPECT_FALSE(source("sfx/engine")["playing"]);
  advance(0.5);
  EXPECT_FALSE(source("sfx/engine")["playing"]) << "and it stays silent until the results load";
  EXPECT_EQ(plays("sfx/engine").size(), 1u);
}

TEST_F(RideSoundsTest, SavePointAndFlipNoticesChimeOnceEach) {
  ride();
  Rigidbody* body = GameObject::Find("body")->GetComponent<Rigidbody>();
  auto roll = [&](std::initializer_list<float> angles) {
    Time::setTimeScale(0);
    for (float z : angles) {
      body->MoveRotation(Quaternion::Euler(0, 0, z));
      frames(1);
    }
    Time::setTimeScale(1);
  };
  roll({90, 180, 215, 300, 330, 340});  // a back flip: one notice, however long the bike stays past 320
  roll({330, 270, 215, 120, 29, 10});   // then a front flip
  body->MoveRotation(Quaternion::identity());
  advance(0.2);
  std::vector<json> flips = plays("sfx/flip");
  ASSERT_EQ(flips.size(), 2u);
  EXPECT_LT(flips[0]["pitch"].get<float>(), flips[1]["pitch"].get<float>())
      << "back flip first, the front flip higher";

  // Carry the bike along the ground into the first save point, back out and in again: one notice, one chime.
  const float at = GameObject::Find("SavePoint1")->transform()->position().x;
  for (float x : {at, at - 6, at}) {
    shift(x - body->position().x);
    advance(0.3);
  }
  EXPECT_TRUE(camer::savePoint1);
  EXPECT_EQ(plays("sfx/checkpoint").size(), 1u);
}

TEST_F(RideSoundsTest, HelpPauseAndMuteSilenceEveryNewSoundThroughTheMasterVolume) {
  auto gains = [&]() {
    std::vector<float> g;
    const json d = dump();
    for (const json& s : d["sounds"])
      if (s["playing"].get<bool>() && s["object"].get<std::string>().find("rideSounds") != std::string::npos)
        g.push_back(s["gain"].get<float>());
    return g;
  };
  // The first help screen of a run: standing still and silent, the engine included.
  loadLevel("TraxLevel-1");
  frames(2);
  EXPECT_EQ(dump()["volume"], 0.0);
  ASSERT_FALSE(gains().empty());
  for (float g : gains()) EXPECT_EQ(g, 0.0f);
  closeHelp();
  frames(2);
  EXPECT_EQ(dump()["volume"], 1.0);
  for (float g : gains()) EXPECT_GT(g, 0.0f);

  // Paused: silent; resumed: back.
  state().input.keyDown("Escape");
  frames(1);
  state().input.keyUp("Escape");
  frames(2);
  ASSERT_TRUE(camer::gamePause);
  for (float g : gains()) EXPECT_EQ(g, 0.0f);
  state().input.keyDown("Escape");
  frames(1);
  state().input.keyUp("Escape");
  frames(2);
  ASSERT_FALSE(camer::gamePause);
  for (float g : gains()) EXPECT_GT(g, 0.0f);

  // Muted: silent, and a landing made while muted is silent too.
  mute::mute1 = true;  // what the sound button does
  AudioListener::setVolume(0);
  lift(1.5f);
  advance(1.5);
  std::vector<json> thuds = plays("sfx/land");
  ASSERT_FALSE(thuds.empty());
  EXPECT_EQ(thuds.back()["gain"], 0.0);
  for (float g : gains()) EXPECT_EQ(g, 0.0f);
  EXPECT_EQ(dump()["volume"], 0.0);
}

TEST_F(RideSoundsTest, ResultsScreenPlaysTheFanfareThenOneDingPerStar) {
  struct Case {
    int seconds;
    size_t stars;
  };
  for (Case c : {Case{25, 5}, Case{90, 2}}) {
    destinationCheck::levelName = "TraxLevel-3";
    destinationCheck::totalSeconds = -c.seconds;
    auto r = SceneManager::LoadSceneImmediately("LevelComplete");
    ASSERT_TRUE(r.ok()) << r.error();
    const double from = Time::timeAsDouble();
    frames(2);
    EXPECT_EQ(plays("sfx/complete", from).size(), 1u);
    EXPECT_TRUE(plays("sfx/star", from).empty()) << "no stars before the rating";
    advance(1.2);
    std::vector<json> stars = plays("sfx/star", from);
    ASSERT_EQ(stars.size(), c.stars) << c.seconds << " s";
    for (size_t i = 1; i < stars.size(); ++i)
      EXPECT_GT(stars[i]["pitch"].get<float>(), stars[i - 1]["pitch"].get<float>()) << "each star higher";
    advance(1.0);
    int sounding = 0;
    const json d = dump();
    for (const json& s : d["sounds"])
      if (s["object"] == "resultSounds" && s["playing"].get<bool>()) ++sounding;
    EXPECT_GE(sounding, 1) << "the fanfare and the dings overlap";
  }
}

json runGame(const std::string& args, const std::string& name) {
  const std::string dir = testing::TempDir() + name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string cmd = std::string(STUNTBIKE_BINARY) + " --headless " + args + " --dump " + dir +
                          "/dump.json --data-dir " + dir + "/prefs 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream f(dir + "/dump.json");
  std::stringstream ss;
  ss << f.rdbuf();
  std::filesystem::remove_all(dir);
  return json::parse(ss.str(), nullptr, false);
}

// The recorded ride of TraxLevel-1, stopped just before the results load: both save points
// chimed once, the engine ran from the start and fell silent at the finish line.
class RideSoundsReplay : public gametest::GameRunTest {};

TEST_F(RideSoundsReplay, TheRecordedRideChimesAtBothSavePointsAndStopsTheEngineAtTheFinish) {
  const std::string ride =
      " --scene TraxLevel-1 --input " + std::string(STUNTBIKE_TEST_DIR) + "/scenarios/traxlevel1_ride.rec";
  json end = runGame(ride + " --seconds 40 --until scene:LevelComplete", "ride_sounds_replay_end");
  ASSERT_FALSE(end.is_discarded());
  ASSERT_EQ(end["scene"], "LevelComplete");
  // The results load a second after the line: stop 0.4 s before they do, past the line.
  json d = runGame(ride + " --seconds " + std::to_string(end["unscaledTime"].get<double>() - 0.4),
                   "ride_sounds_replay");
  ASSERT_FALSE(d.is_discarded());
  ASSERT_EQ(d["scene"], "TraxLevel-1");
  int checkpoints = 0, engines = 0, crashes = 0, landings = 0;
  for (const json& p : d["soundPlays"]) {
    checkpoints += p["clip"] == "sfx/checkpoint";
    engines += p["clip"] == "sfx/engine";
    crashes += p["clip"] == "sfx/crash";
    landings += p["clip"] == "sfx/land";
  }
  EXPECT_EQ(checkpoints, 2);
  EXPECT_EQ(engines, 1);
  EXPECT_EQ(crashes, 0);
  EXPECT_GE(landings, 3) << "the kicker, the gap and the big jump";
  for (const json& s : d["sounds"])
    if (s["clip"] == "sfx/engine") {
      EXPECT_FALSE(s["playing"]) << "the finish line stops the engine";
    }
}

// The game as shipped: the effects gain comes from the settings, and no effect is louder than the music.
class RideSoundsMix : public gametest::GameRunTest {};

TEST_F(RideSoundsMix, TheEffectsGainSettingScalesEveryEffectUnderTheMusic) {
  const std::string dir = testing::TempDir() + "ride_sounds_mix";
  std::filesystem::create_directories(dir);
  {
    std::ofstream in(dir + "/throttle.input");
    in << "at 0.5 key Up down\n";
  }
  auto run = [&](const std::string& extra) {
    std::filesystem::remove_all(dir + "/prefs");
    const std::string cmd =
        std::string(STUNTBIKE_BINARY) + " --headless --scene TraxLevel-2 --seconds 2 --input " + dir +
        "/throttle.input --dump " + dir + "/dump.json --data-dir " + dir + "/prefs " + extra + " 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream f(dir + "/dump.json");
    std::stringstream ss;
    ss << f.rdbuf();
    return json::parse(ss.str(), nullptr, false);
  };
  auto gainOf = [](const json& d, const std::string& clip) {
    for (const json& s : d["sounds"])
      if (s["clip"] == clip) return s["gain"].get<double>();
    return -1.0;
  };
  json shipped = run("");
  ASSERT_FALSE(shipped.is_discarded());
  EXPECT_NEAR(shipped["groupVolume"]["effects"].get<double>(), 0.8, 1e-6);
  EXPECT_EQ(shipped["groupVolume"]["music"], 1.0);
  const double music = gainOf(shipped, "music/level");
  EXPECT_EQ(music, 1.0);
  const double engineGain = gainOf(shipped, "sfx/engine");
  EXPECT_GT(engineGain, 0.0);
  for (const json& s : shipped["sounds"])
    if (s["group"] == "effects") {
      EXPECT_LT(s["gain"].get<double>(), music) << s["object"] << " " << s["clip"];
    }

  json quiet = run("--setting audio.effectsVolume=0.2");
  ASSERT_FALSE(quiet.is_discarded());
  EXPECT_NEAR(quiet["groupVolume"]["effects"].get<double>(), 0.2, 1e-6);
  EXPECT_NEAR(gainOf(quiet, "sfx/engine"), engineGain / 4, 1e-4)
      << "the same ride, a quarter of the effects gain";
  EXPECT_EQ(gainOf(quiet, "music/level"), 1.0) << "the music keeps its own gain";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ridetest
