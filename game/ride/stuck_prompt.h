#pragma once
// The way out of a ride that goes nowhere. A bike caught in a pit, wedged on an
// edge or rocking at a step it cannot climb is no crash, so no popup comes and the
// clock runs on. When the bike has made no headway along the track for a while of
// riding time, a small prompt offers the retry from the last save point: R, Enter,
// the gamepad's A or a tap on it. It counts only riding: not before the bike first
// moves off, not paused, not crashed or finished, and not while a wheel rests on a
// moving piece (a lift or carrier carries the bike without headway of its own).
// docs/levels.md says what counts as headway.

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/resources.h"

class Motorcycle_Controller;

namespace engine {
class Rigidbody;
}

class StuckPrompt : public engine::Behaviour {
 public:
  float stillSeconds = 5;  ///< riding time without headway before the prompt shows (s of game time)
  float headway = 0.5f;    ///< how far beyond its furthest point the bike must get to count as headway (m)
  std::string labelSavePoint =
      "STUCK? RETRY FROM THE SAVE POINT  R / A";                  ///< the text once a save point is passed
  std::string labelStart = "STUCK? RETRY FROM THE START  R / A";  ///< the text before any save point
  std::shared_ptr<engine::Font> font;                             ///< the prompt's font (null: the default)
  std::shared_ptr<engine::Texture> plate;                         ///< the prompt's background picture

  /// The text the prompt shows now.
  const std::string& label() const;
  /// True while the prompt is up (the level's other screens may read it).
  bool showing() const { return shown; }
  /// Seconds of riding time since the bike last made headway.
  float secondsWithoutHeadway() const { return stuckFor; }
  /// The prompt's rectangle this frame (GUI pixels, origin top left).
  engine::Rect promptRect() const;
  /// What the prompt does: reloads the level, which puts the bike at the last save point passed.
  void retry();

  void Start() override;
  void Update() override;
  void OnGUI() override;

 private:
  Motorcycle_Controller* bike() const;
  bool riding(const Motorcycle_Controller& m) const;
  bool onMovingPiece(const Motorcycle_Controller& m);

  std::string levelName;
  bool movedOff = false;
  bool shown = false;
  float startX = 0;
  float furthestX = 0;
  float stuckFor = 0;
  // The kinematic piece last seen under a wheel, and where it was, to tell a moving one from a resting one.
  engine::Rigidbody* lastPiece = nullptr;
  engine::Vector3 lastPiecePos;
};
