#pragma once
// TextMesh: text drawn in the 3D scene at its transform, facing along the
// object's forward so that a side-view camera reads it.

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/gui.h"
#include "engine/math.h"
#include "engine/resources.h"

namespace engine {

/// Text drawn in the world.
class TextMesh : public Component {
 public:
  std::string text;                  ///< the text (UTF-8; "\n" breaks lines)
  Color color = Color::white();      ///< text colour; fades change its alpha
  float characterSize = 1;           ///< scale factor of the glyphs
  int fontSize = 0;                  ///< nominal size; 0 = 13. Line height = characterSize × fontSize / 10 m
  std::string anchor = "UpperLeft";  ///< which point of the text sits on the object: UpperLeft … LowerRight
  std::shared_ptr<Font> font;        ///< null: the default font

  /// The parsed anchor (an unknown name reads as UpperLeft, with one warning per text).
  TextAnchor anchorKind() const;
  /// Line height in metres.
  float lineHeight() const;

  /// Every enabled text mesh on an active object.
  static const std::vector<TextMesh*>& all();

  void OnEnable() override;   ///< joins the list
  void OnDisable() override;  ///< leaves it
  ~TextMesh() override;

 private:
  mutable bool warned_ = false;
};

}  // namespace engine
