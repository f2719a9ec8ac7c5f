/*
 * Adds two lookups by object name to the ride fixture, one for the bike's body and one for a wheel
 * collider. Both search the current scene on each call and return null when the object is absent,
 * so fetch the pointers again after loading a level.
 */
#pragma once
// The ride fixture on the legacy levels: reaches their HUD, pictures and bike.

#include <string>

#include "engine/application.h"
#include "engine/gui.h"
#include "engine/rigidbody.h"
#include "engine/screen_text.h"
#include "engine/wheel_collider.h"
#include "game/legacy/bikemove.h"
#include "game/legacy/legacy_ride.h"
#include "game/legacy/newbike.h"
#include "game/legacy/smooth_follow_cs.h"
#include "game/legacy/wheel_visuals.h"
#include "game/ride/ride_fixture.h"
#include "game/rigs/tilt_rigs.h"
#include "game/rigs/touch_rigs.h"

namespace legacytest {

using namespace engine;

class LegacyTest : public ridetest::RideTest {
 protected:
  Rigidbody* bikeBody() {
    GameObject* go = GameObject::Find("legacy bike");
    return go ? go->GetComponent<Rigidbody>() : nullptr;
  }
  WheelCollider* wheel(const char* n) {
    GameObject* go = GameObject::Find(n);
    return go ? go->GetComponent<WheelCollider>() : nullptr;
  }
};

}  // namespace legacytest
