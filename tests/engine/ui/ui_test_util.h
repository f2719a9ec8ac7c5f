#pragma once
// The shared headless engine fixture, with what the tween and UI tests add:
// objects made in code, a component that records the messages it gets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_fixture.h"
#include "engine/transform.h"

namespace engine::testing_ui {

/// Records the by-name calls it receives.
class MessageLog : public Behaviour {
 public:
  std::vector<std::string> calls;
  void done() { calls.push_back("done"); }
  void other() { calls.push_back("other"); }
};

class EngineFixture : public enginetest::EngineFixture {
 protected:
  void registerTypes(TypeRegistry& r) override {
    r.add<MessageLog>("MessageLog").method("done", &MessageLog::done).method("other", &MessageLog::other);
  }

  /// Runs frames of 1/60 s until `seconds` of unscaled time have passed.
  void run(double seconds) { advance(seconds); }
  /// Runs one frame of 1/60 s.
  void frame() { frames(1); }

  /// An active object at a world position.
  GameObject* make(const std::string& name, Vector3 position = {}) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(position);
    return go;
  }
};

}  // namespace engine::testing_ui
