#pragma once
// The player the command line's --plan puts in the game: a component on an object
// that lives for the whole run. Every frame it looks at what the screen shows of the
// bike (how far along the track, how fast, in the air or not, crashed or not), plays
// its plan's key changes through the input as keys, and closes the help card with
// Space as a player would. It ends the run once the ride is decided and prints one
// line, "playtest: {...}" (JSON), saying how it ended. A crash counts when it comes
// before any wheel has reached the finish line; one after it spoils nothing. --plan-trace writes what it
// saw every frame, with the keys held, whether a plan rides or an input script does.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/collider.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/transform.h"
#include "game/playtest/plan.h"
#include "game/playtest/plan_runner.h"

namespace playtest {

/// What the command line asked of the player.
struct PlayOptions {
  std::optional<Plan> plan;  ///< the plan to ride (none: only watch and trace)
  std::string planName;      ///< its file, for the result line
  uint64_t seed = 1;         ///< seed of the timing errors
  double sigmaMs = 0;        ///< their spread (ms)
  std::string tracePath;     ///< write the per-frame trace here (empty: none)
};

/// Puts the player in the running game (once, after the game's types are registered).
void install(PlayOptions options);

}  // namespace playtest

/// Counts the contacts of a wheel with anything solid: zero on both wheels is "in the air".
class planWheelContact : public engine::Behaviour {
 public:
  int touching = 0;  ///< solid colliders touching the wheel now
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnCollisionExit(const engine::Collision& c) override;
};

/// The player: sees, rides, decides how the ride ended.
class planPlayer : public engine::Behaviour {
 public:
  void Update() override;
  void OnApplicationQuit() override;

 private:
  enum class End { None, Finished, Crashed, Fell, Stalled };
  bool findBike();
  void ride(double x, double vx, double speed, bool air);
  void trace(double x, double y, double vx, double speed, double pitch, bool air);
  void decide(End end);
  void finishSeen();
  std::string pieceNear(engine::Vector3 p) const;

  engine::Ref<engine::Transform> body_, front_, rear_;
  engine::Ref<planWheelContact> frontContact_, rearContact_;
  engine::Ref<engine::Collider> finishLine_;
  std::string scene_, levelName_;
  bool helpPressed_ = false;
  double lastX_ = 0;
  engine::Vector3 lastP_;
  double startX_ = 0, startY_ = 0;
  std::optional<playtest::PlanRunner> runner_;
  bool spaceHeld_ = false;
  End end_ = End::None;
  bool crashSeen_ = false, finished_ = false, printed_ = false;
  bool crossed_ = false;         // a wheel has reached the finish line
  bool crashAfterLine_ = false;  // a crash once the line was crossed: the finish still counts
  double afterEnd_ = 0;          // game time since the ride was decided (s)
  double endX_ = 0;              // where it was decided (m from the start marker)
  std::string endPiece_;
  engine::Vector3 anchor_;  // where the bike last made headway
  double stillFor_ = 0;     // game time without headway (s)
  double levelStart_ = -1, rideSeconds_ = 0;
  int timer_ = 0;
  std::FILE* trace_ = nullptr;
};
