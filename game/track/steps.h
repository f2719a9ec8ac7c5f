#pragma once
// A step that, at its first contact, slides another object sideways once.

#include "engine/collider.h"
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class steps : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> objectToMove;  ///< the object that slides
  float xPos = 0;                                ///< how far it slides along world x (m)

  void Start() override;
  void OnCollisionEnter(const engine::Collision& col) override;

 private:
  friend struct TrackProbe;            // tests read the runtime state
  engine::Ref<engine::Transform> obj;  // objectToMove's transform, taken at start
  bool colOnce = true;                 // cleared when the slide is requested
  bool reportedObjectToMove_ = false;
};
