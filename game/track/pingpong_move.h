#pragma once
// A mover that slides back and forth between two points, its phase taken from
// game time; optionally it waits for a wheel contact first.

#include "engine/collider.h"
#include "engine/component.h"
#include "engine/math.h"

class pingPongMove : public engine::Behaviour {
 public:
  float speed = 1.5f;               ///< angular frequency of the slide (rad/s)
  float factor = 1;                 ///< amplitude of the sine; above 1 it dwells at the ends
  engine::Vector3 startPos;         ///< offset of the first end point from the start position (m)
  engine::Vector3 endPos;           ///< offset of the second end point from the start position (m)
  bool isTriggerControled = false;  ///< while true the piece waits; a wheel contact clears it

  void Start() override;
  void OnCollisionEnter(const engine::Collision& col) override;
  void Update() override;

 private:
  friend struct TrackProbe;  // tests read the runtime state
  engine::Vector3 qStart;    // first end point in world coordinates (m)
  engine::Vector3 qEnd;      // second end point in world coordinates (m)
};
