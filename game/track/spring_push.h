#pragma once
// A bouncer: its first contact makes it spring up 10 m; every contact (and
// every collider entering its trigger volume) blasts the bike's body away.

#include "engine/collider.h"
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class GameObject;
}

class springPush : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject>
      bikeBody;     ///< the bike's body; its rigid body receives the push (unset: the ridden bike's frame)
  float force = 0;  ///< strength of the push on a solid contact (N at the centre)
  float Delay = 0;  ///< delay of the rise (s of game time)
  float totalTime = 0;  ///< duration of the rise (s of game time)

  void OnCollisionEnter(const engine::Collision& col) override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  friend struct TrackProbe;  // tests read the runtime state
  void push(float strength, engine::Vector3 centre, float radius);
  engine::GameObject* ridden();
  bool colOnce = true;  // cleared when the rise is requested
  bool reportedBikeBody_ = false;
  bool reportedNoBody_ = false;
};
