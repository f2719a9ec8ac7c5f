#pragma once
// Light: the scene's light sources. One directional light (the first enabled)
// lights and shadows the scene; point lights add local light within their range.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

/// The kinds of light.
enum class LightType { Directional, Point };

/// A light source; a directional light shines along its transform's forward.
class Light : public Component {
 public:
  std::string type = "Directional";  ///< "Directional" or "Point" (scene field "lightType")
  Color color = Color::white();      ///< light colour
  float intensity = 1;               ///< brightness factor (1 = colour as given)
  float range = 10;                  ///< point light reach (m)
  bool shadows = true;               ///< directional light casts shadows

  /// The parsed type (an unknown name reads as Directional, with one warning).
  LightType kind() const;

  /// Every enabled light on an active object, in the order they were enabled.
  static const std::vector<Light*>& allLights();
  /// The scene's ambient light colour (added to every lit surface).
  static Color ambientLight();
  /// Sets the ambient light colour.
  static void setAmbientLight(Color c);

  void OnEnable() override;   ///< joins the light list
  void OnDisable() override;  ///< leaves it
  ~Light() override;
};

}  // namespace engine
