#pragma once
// The game test base with physics for the track pieces, plus a probe into their
// runtime state and a way to hand a piece a contact.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/collider.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/rigidbody.h"
#include "engine/routine.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "game/game_test_base.h"
#include "game/track/angle_rotate_trigger.h"
#include "game/track/car_revolve_anim.h"
#include "game/track/circle_component1.h"
#include "game/track/falling_cube.h"
#include "game/track/falling_object_trigger.h"
#include "game/track/moving_train.h"
#include "game/track/pend.h"
#include "game/track/pendulum_trigger.h"
#include "game/track/pingpong.h"
#include "game/track/pingpong_move.h"
#include "game/track/spring_push.h"
#include "game/track/steps.h"
#include "game/track/track_fill.h"
#include "game/track/track_fill2.h"
#include "game/track/truck_carrier.h"
#include "game/track/truck_carrier_verticle.h"

/// Reads the pieces' private runtime state (the pieces befriend it).
struct TrackProbe {
  static float randomForce(const fallingCube& c) { return c.randomForce; }
  static float randomForce(const fallingObjectTrigger& c) { return c.randomForce; }
  static bool canRotate(const AngleRotateTrigger& c) { return c.canRotate; }
  static bool canRotate(const circleComponent1& c) { return c.canRotate; }
  template <class Carrier>
  static int count(const Carrier& c) {
    return c.count;
  }
  template <class Carrier>
  static bool canMove(const Carrier& c) {
    return c.canMove;
  }
  template <class Carrier>
  static bool collidedOnce(const Carrier& c) {
    return c.collidedOnce;
  }
  static bool colOnce(const springPush& c) { return c.colOnce; }
  static bool colOnce(const steps& c) { return c.colOnce; }
};

namespace tracktest {

using namespace engine;

class TrackTest : public gametest::GameTestBase {
 protected:
  bool wantsPhysics() const override { return true; }
  void SetUp() override {
    GameTestBase::SetUp();
    Random::InitState(20240611);
  }

  /// The active object `name` (fails the test when missing).
  GameObject* obj(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    EXPECT_NE(go, nullptr) << "no object " << name;
    return go;
  }
  /// Component T on the object `name`.
  template <class T>
  T* piece(const std::string& name) {
    GameObject* go = obj(name);
    T* c = go ? go->GetComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  /// Hands `target` the start of a contact with `toucher`, as the physics step would.
  static void touch(Component* target, GameObject* toucher) {
    Collision c;
    c.gameObject = toucher;
    c.transform = toucher->transform();
    c.rigidbody = toucher->GetComponent<Rigidbody>();
    c.collider = toucher->GetComponent<Collider>();
    target->OnCollisionEnter(c);
  }
  /// A loose empty object standing in for a toucher.
  static GameObject* toucher(const std::string& name, Vector3 at = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(at);
    return go;
  }
  Vector3 pos(const std::string& name) { return obj(name)->transform()->position(); }
};

}  // namespace tracktest
