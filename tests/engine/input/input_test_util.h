#pragma once
// Shared helpers for the input tests: readable touches and a fixture that makes
// a fresh InputSystem current and keeps the log quiet.

#include <gtest/gtest.h>

#include <ostream>

#include "engine/debug.h"
#include "engine/input.h"
#include "engine/scoped_context.h"
#include "input/input_system.h"

namespace engine {

inline const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  return "?";
}

inline void PrintTo(const Touch& t, std::ostream* os) {
  *os << "{finger " << t.fingerId << " at (" << t.position.x << ", " << t.position.y << ") delta ("
      << t.deltaPosition.x << ", " << t.deltaPosition.y << ") " << phaseName(t.phase) << "}";
}

inline Touch touchAt(int id, float x, float y, TouchPhase phase, float dx = 0, float dy = 0) {
  return Touch{id, {x, y}, {dx, dy}, phase};
}

class InputFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetEcho(false);
    Debug::ClearLog();
  }
  void TearDown() override {
    Debug::ClearLog();
    Debug::SetEcho(true);
  }
  enginetest::ScopedContext context_;  // the input system lives in a run's context
  InputSystem& input = context_.context().module<InputSystem>();
};

}  // namespace engine
