#pragma once
// The interface of a subsystem the frame drives (physics, the window, audio). The
// object model declares it so the modules can implement it without knowing the
// runtime that owns and calls them; engine.h gives the frame's order.

namespace engine {

/// A subsystem plugged into the frame (physics, renderer, audio). Every hook is optional.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void readInput() {}                     ///< start of frame: feed real devices into Input
  virtual void fixedStep(float dt) { (void)dt; }  ///< one physics step of dt seconds, after the FixedUpdates
  virtual void afterFixedStep() {}                ///< deliver contact and trigger callbacks of that step
  virtual void render() {}                        ///< draw the 3D scene and screen images (before OnGUI)
  virtual void present() {}                       ///< after OnGUI: draw the GUI list, swap buffers
  virtual void endFrame() {}                      ///< after deferred destroys and a scene load
  virtual void sceneUnloading() {}                ///< the scene's objects are about to be destroyed
};

}  // namespace engine
