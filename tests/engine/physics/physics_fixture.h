/*
 * Gives each test an engine of its own and helpers to fill it with boxes and balls, then drives
 * the physics system directly instead of running engine frames. One step counter is shared with
 * the event logs, so a test can tell in which step a contact or trigger was heard. Work that
 * belongs to a whole frame needs a separate call to the engine.
 */
#pragma once
// Small physics scenes built in code, stepped directly one physics step at a time.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/layer_table.h"
#include "engine/collider.h"
#include "engine/debug.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/joints.h"
#include "engine/physics.h"
#include "engine/reflection.h"
#include "engine/rigidbody.h"
#include "engine/transform.h"
#include "engine/wheel_collider.h"
#include "physics/physics_system.h"
#include "physics/register_physics.h"

namespace engine::test {

/// Records the contact and trigger events its object hears.
class EventLog final : public Behaviour {
 public:
  struct Entry {
    std::string kind, other, otherCollider;
    int step;
    Vector3 normal;
  };
  std::vector<Entry> entries;
  // Borrowed from the fixture, which must outlive the log's use of it; while null, entries are
  // stamped -1.
  int* stepCounter = nullptr;
  std::function<void()> onEnter;
  void OnCollisionEnter(const Collision& c) override {
    entries.push_back({"enter", c.gameObject->name, c.collider->gameObject()->name, step(),
                       c.contacts.empty() ? Vector3{} : c.contacts[0].normal});
    // Runs after the entry is stored, so the callback already finds this contact in the log.
    if (onEnter) onEnter();
  }
  void OnCollisionExit(const Collision& c) override {
    entries.push_back({"exit", c.gameObject->name, c.collider->gameObject()->name, step(), {}});
  }
  void OnTriggerEnter(Collider* o) override {
    entries.push_back({"trigger-enter", o->gameObject()->name, "", step(), {}});
  }
  void OnTriggerExit(Collider* o) override {
    entries.push_back({"trigger-exit", o->gameObject()->name, "", step(), {}});
  }
  // Kinds are compared as exact strings, so a misspelt one counts 0 instead of failing.
  int count(const std::string& kind) const {
    int n = 0;
    for (auto& e : entries) n += e.kind == kind;
    return n;
  }
  int step() const { return stepCounter ? *stepCounter : -1; }
};

class PhysicsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    EngineOptions o;
    o.registerTypes = [](TypeRegistry& r) {
      if (!r.find("Rigidbody")) registerPhysicsTypes(r);
    };
    engine_ = std::make_unique<Engine>(o);
    if (!engine_->system<PhysicsSystem>()) engine_->addSystem(createPhysicsSystem());
    // A bike rig's layer names, given as a game's scene list gives them.
    auto layers = LayerTable::fromJson(nlohmann::json::parse(R"({"Default": 0, "TransparentFX": 1,
        "Ignore Raycast": 2, "Water": 4, "UI": 5, "Motorcycle": 8, "Ragdoll": 9})"),
                                       "physics_fixture");
    ASSERT_TRUE(layers.ok()) << layers.error();
    layerTable() = std::move(layers).value();
    // Comes last, so that lines logged during set-up do not upset tests that count them, such as
    // one expecting exactly 1 after its first refused force.
    Debug::ClearLog();
  }
  // Ends the engine, and the logs in it, while the counter they point to still exists; left to the
  // destructors, steps_ would go first.
  void TearDown() override { engine_.reset(); }

  PhysicsSystem& phys() { return *engine_->system<PhysicsSystem>(); }
  /// n physics steps of 0.02 s, each followed by its events.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      phys().fixedStep(0.02f);
      // Raised before the events go out, so those of the first step are stamped 1, not 0.
      ++steps_;
      phys().afterFixedStep();
    }
  }
  /// A box object; with mass > 0 it gets a Rigidbody.
  GameObject* box(const std::string& name, Vector3 pos, Vector3 size, float mass = 0, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    go->transform()->setPosition(pos);
    go->AddComponent<BoxCollider>()->size = size;
    if (mass > 0) go->AddComponent<Rigidbody>()->mass = mass;
    return go;
  }
  // Unlike box, this makes a moving body by default; pass mass 0 for a bare collider.
  GameObject* ball(const std::string& name, Vector3 pos, float radius, float mass = 1, int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->layer = layer;
    go->transform()->setPosition(pos);
    go->AddComponent<SphereCollider>()->radius = radius;
    if (mass > 0) go->AddComponent<Rigidbody>()->mass = mass;
    return go;
  }
  EventLog* logOn(GameObject* go) {
    auto* l = go->AddComponent<EventLog>();
    l->stepCounter = &steps_;
    return l;
  }

  std::unique_ptr<Engine> engine_;
  int steps_ = 0;
};

}  // namespace engine::test
