// The moving pieces' sounds: a dropped block knocks when it lands, a bouncer sounds at each
// push (a burst of contacts once), a collapsing bridge once however often it is touched.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio_source.h"
#include "game/audio/ride_sounds.h"
#include "game/track/track_fixture.h"

namespace tracktest {
namespace {

const char* kPieces = R"({"objects": [
  {"name": "rideSounds", "components": [{"type": "RideSounds", "blockClip": "sfx/block", "springClip": "sfx/spring",
     "bridgeClip": "sfx/bridge"}]},
  {"name": "ground", "position": [0, -1, 0], "scale": [60, 1, 4], "components": [{"type": "BoxCollider"}]},
  {"name": "cube", "position": [0, 3, 0], "components": [{"type": "BoxCollider"}, {"type": "fallingCube"}]},
  {"name": "front wheel", "position": [0, 3.8, 0], "components": [{"type": "SphereCollider", "radius": 0.25},
     {"type": "Rigidbody"}]},
  {"name": "bouncer", "position": [10, 0, 0], "components": [{"type": "BoxCollider"},
     {"type": "springPush", "bikeBody": "bike", "force": 10}]},
  {"name": "bike", "position": [10, 30, 0], "components": [{"type": "SphereCollider"}, {"type": "Rigidbody"}]},
  {"name": "bridge", "position": [20, 0, 0], "components": [{"type": "BoxCollider"},
     {"type": "fallingObjectTrigger", "objtoFall": "planks"}]},
  {"name": "planks", "position": [20, 5, 0], "children": [
     {"name": "p1", "components": [{"type": "BoxCollider"}]}, {"name": "p2", "components": [{"type": "BoxCollider"}]}]}
]})";

int playsOf(const std::string& clip) {
  int n = 0;
  for (const AudioSource::PlayRecord& p : AudioSource::playHistory())
    n += p.clip == clip && p.group == AudioGroup::Effects;
  return n;
}

TEST_F(TrackTest, MovingPiecesSoundAsEffectsOfTheRide) {
  loadScene(kPieces);
  frames(1);
  ASSERT_TRUE(RideSounds::mee);

  // The wheel lands on the block: no knock yet; the block drops 0.4 s later and knocks on the ground.
  advance(0.3);
  EXPECT_EQ(playsOf("sfx/block"), 0) << "a wheel on a standing block is no knock";
  advance(2.0);
  EXPECT_NE(obj("cube")->GetComponent<Rigidbody>(), nullptr) << "the block fell";
  EXPECT_GE(playsOf("sfx/block"), 1) << "and knocked when it hit the ground";

  // Two contacts in one step are one boing; a later one is another.
  GameObject* ball = toucher("ball", {10, 1, 0});
  touch(piece<springPush>("bouncer"), ball);
  touch(piece<springPush>("bouncer"), ball);
  EXPECT_EQ(playsOf("sfx/spring"), 1);
  advance(0.5);
  touch(piece<springPush>("bouncer"), ball);
  EXPECT_EQ(playsOf("sfx/spring"), 2);

  // The bridge gives way once with a sound; the next wheel pushes its planks again in silence.
  GameObject* wheel = toucher("rear wheel", {20, 1, 0});
  touch(piece<fallingObjectTrigger>("bridge"), wheel);
  advance(0.5);
  EXPECT_NE(GameObject::Find("planks/p1")->GetComponent<Rigidbody>(), nullptr);
  touch(piece<fallingObjectTrigger>("bridge"), wheel);
  advance(0.5);
  EXPECT_EQ(playsOf("sfx/bridge"), 1);
}

}  // namespace
}  // namespace tracktest
