#pragma once
// ScreenText: a line of text drawn over the 3D view (the classic GUI text). Its
// anchor is its object's position x, y in viewport fractions; `pixelOffset` moves
// it in pixels. Unlike screen images its colour is used as it is (alpha 1 opaque).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/resources.h"

namespace engine {

/// A screen-space text placed by anchor and pixel offset.
class ScreenText : public Component {
 public:
  std::string text;              ///< the text shown ("\n" breaks lines)
  std::shared_ptr<Font> font;    ///< the font (null: the renderer's default font)
  int fontSize = 0;              ///< pixels; 0 uses the font's own size
  Color color = Color::white();  ///< text colour, alpha 1 opaque
  Vector2 pixelOffset;           ///< pixels added to the anchor point
  /// Which point of the text box sits on the anchor: "UpperLeft", "MiddleCenter", "LowerRight"… (any case).
  std::string anchor = "UpperLeft";
  /// How lines line up with each other: "Left", "Center" or "Right" (any case).
  std::string alignment = "Left";

  /// The anchor point in screen pixels, origin lower left (position × screen size + pixel offset).
  Vector2 screenPosition() const;
  /// `anchor` as a TextAnchor; an unknown name gives one warning (per text) and UpperLeft.
  TextAnchor anchorValue() const;
  /// `alignment` as a TextAlignment; an unknown name gives one warning (per text) and Left.
  TextAlignment alignmentValue() const;
  /// Draw order key: the object's world position z (higher is nearer the viewer).
  float depth() const;

  /// Every active and enabled screen text, back to front (ascending depth).
  static std::vector<ScreenText*> ActiveSorted();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  mutable bool warnedAnchor_ = false;
  mutable bool warnedAlignment_ = false;
};

}  // namespace engine
