#pragma once
// ScreenImage: a flat picture drawn over the 3D view (the classic GUI texture).
// Its anchor is its object's position x, y in viewport fractions (0..1 from the
// lower-left corner); its pixel inset is added to the anchor, and its scale
// (localScale x, y) grows it by that share of the screen, centred on the anchor.
// Screen images rest at scale 0, so the inset alone sizes them. Colour alpha 0.5
// is fully visible (the picture is drawn at twice its colour), 0.1 dimmed, 0 hidden.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/resources.h"

namespace engine {

/// A screen-space picture placed by anchor, pixel inset and scale.
class ScreenImage : public Component {
 public:
  std::shared_ptr<Texture> texture;     ///< the picture (null draws nothing)
  Color color{0.5f, 0.5f, 0.5f, 0.5f};  ///< tint; 0.5 is neutral in every channel, alpha included
  Rect pixelInset;                      ///< pixels added to the anchor (x, y, width, height)

  /// On-screen rectangle in screen pixels, origin lower left (anchor × screen + inset, grown by scale ×
  /// screen, centred).
  Rect screenRect() const;
  /// screenRect() for a screen of `width` × `height` pixels.
  Rect screenRect(float width, float height) const;
  /// True when this image is active and enabled and `screenPoint` (pixels, origin lower left) lies in its
  /// rectangle. Transparency does not matter: an image faded to alpha 0 in place still takes presses.
  bool HitTest(Vector2 screenPoint) const;
  /// The colour the picture is drawn with: twice `color`, each channel limited to [0, 1].
  Color drawColor() const;
  /// Draw order key: the object's world position z (higher is nearer the viewer, drawn on top).
  float depth() const;

  /// Every active and enabled screen image, back to front (ascending depth; ties in the order they were
  /// enabled).
  static std::vector<ScreenImage*> ActiveSorted();
  /// The front-most active image under `screenPoint` (pixels, origin lower left), or nullptr.
  static ScreenImage* TopmostAt(Vector2 screenPoint);
  /// The active and enabled screen image whose object is named `objectName`, or nullptr.
  static ScreenImage* FindActive(std::string_view objectName);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace engine
