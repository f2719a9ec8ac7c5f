#pragma once
// The game test base with physics, for the shipped level scenes, plus a probe
// into the ride's per-ride state.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/game_object.h"
#include "engine/rigidbody.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "game/audio/mute.h"
#include "game/game_test_base.h"
#include "game/ride/body_trigger_cs.h"
#include "game/ride/cam_trigger.h"
#include "game/ride/camer.h"
#include "game/ride/motorcycle_controller.h"
#include "game/ride/try_again_pop.h"

struct RideProbe {
  static bool accelerate(const Motorcycle_Controller& m) { return m.accelerate; }
  static bool brake(const Motorcycle_Controller& m) { return m.brake; }
  static bool left(const Motorcycle_Controller& m) { return m.left; }
  static bool right(const Motorcycle_Controller& m) { return m.right; }
  static bool flip(const Motorcycle_Controller& m) { return m.flip; }
};

namespace ridetest {

using namespace engine;

// Flat ground tagged "Ground" from x = -50 to 950 with its top at y = 0, and the HUD the bike's
// controller looks up by name.
inline const char* kFlatGround = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, -12], "components": [{"type": "Camera"}]},
  {"name": "flat", "tag": "Ground", "position": [450, -1, 0], "scale": [1000, 2, 6], "components": [{"type": "BoxCollider"}]},
  {"name": "Acceleration", "position": [0.87, 0.04, 1], "components": [{"type": "ScreenImage", "pixelInset": [0, 0, 150, 150]}]},
  {"name": "back", "position": [0.74, 0.04, 1], "components": [{"type": "ScreenImage", "pixelInset": [0, 0, 150, 150]}]},
  {"name": "tiltleft", "position": [0.02, 0.04, 1], "components": [{"type": "ScreenImage", "pixelInset": [0, 0, 150, 150]}]},
  {"name": "tiltright", "position": [0.15, 0.04, 1], "components": [{"type": "ScreenImage", "pixelInset": [0, 0, 150, 150]}]},
  {"name": "backFlip", "position": [0.4, 0.62, 2], "components": [{"type": "ScreenImage", "pixelInset": [0, 0, 272, 122]}]},
  {"name": "frontFlip", "position": [0.4, 0.62, 2], "components": [{"type": "ScreenImage", "pixelInset": [0, 0, 272, 122]}]}
]})";

class RideTest : public gametest::GameTestBase {
 protected:
  bool wantsPhysics() const override { return true; }
  /// Closes the first-time help screen of TraxLevel-1 with a tap.
  void closeHelp() { tapAt({640, 360}); }
  /// Moves every body of the bike rig `root` by `by` (m) and sets it going at `velocity` (m/s).
  static void launchRig(GameObject* root, Vector3 by, Vector3 velocity) {
    for (Rigidbody* rb : root->GetComponentsInChildren<Rigidbody>()) {
      rb->MovePosition(rb->position() + by);
      rb->setVelocity(velocity);
    }
  }
  Motorcycle_Controller* bike() {
    GameObject* go = GameObject::Find("Playerbike1");
    return go ? go->GetComponent<Motorcycle_Controller>() : nullptr;
  }
};

}  // namespace ridetest
