#pragma once
// Camera: a view of the 3D scene. Cameras draw in order of depth, each into its
// viewport rectangle (fractions of the screen, origin lower left).

#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

/// A perspective (or orthographic) view of the scene drawn into a viewport of the screen.
class Camera : public Component {
 public:
  float fieldOfView = 60;                         ///< vertical field of view (degrees)
  float nearClipPlane = 0.3f;                     ///< near clip distance (m)
  float farClipPlane = 1000;                      ///< far clip distance (m)
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};  ///< clear colour of its viewport
  float depth = 0;                                ///< draw order: lower depth draws first
  Rect rect{0, 0, 1, 1};                          ///< viewport in screen fractions, origin lower left
  bool clearDepthOnly = false;                    ///< keep what earlier cameras drew (clear depth only)
  bool orthographic = false;                      ///< parallel projection instead of perspective
  float orthographicSize = 5;                     ///< orthographic: half the view height (m)

  /// The first enabled camera on an active object tagged "MainCamera", or nullptr.
  static Camera* main();
  /// Every enabled camera on an active object, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  /// Viewport in screen pixels, origin lower left.
  Rect pixelRect() const;
  /// Viewport width / height (1 for an empty viewport).
  float aspect() const;
  /// Ray from the near plane through a screen point (pixels, origin lower left), in world space.
  Ray ScreenPointToRay(Vector2 screenPx) const;
  /// World point → screen pixels (x, y, origin lower left) and z = distance in front of the camera (m).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  /// Screen pixels (x, y) at distance z (m) in front of the camera → world point.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;

  void OnEnable() override;   ///< joins the camera list
  void OnDisable() override;  ///< leaves it
  ~Camera() override;
};

}  // namespace engine
