#pragma once
// The immediate-mode GUI: buttons, labels and pictures drawn over everything
// else, called from OnGUI every frame. Rectangles are GUI pixels with the origin
// at the TOP LEFT of the screen (screen positions elsewhere start lower left).
// Every call of a frame is recorded in a draw list the renderer draws.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/resources.h"

namespace engine {

template <class T>
class TypeBuilder;

/// Where text sits in its rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// How lines of a text line up with each other.
enum class TextAlignment { Left, Center, Right };

/// The TextAnchor named `name` ("UpperLeft", "middlecenter"…, any case), or nullopt.
std::optional<TextAnchor> parseTextAnchor(std::string_view name);
/// The TextAlignment named `name` ("Left", "center", "RIGHT"), or nullopt.
std::optional<TextAlignment> parseTextAlignment(std::string_view name);

/// The look of a GUI control.
struct GUIStyle {
  std::shared_ptr<Font> font;           ///< text font (null: the renderer's default font)
  int fontSize = 0;                     ///< pixels; 0 uses the font's own size
  Color textColor = Color::white();     ///< text colour
  std::shared_ptr<Texture> background;  ///< picture stretched over the control's rectangle (null: none)
  TextAnchor alignment = TextAnchor::UpperLeft;  ///< where the text sits in the rectangle
  float outlineWidth = 0;                        ///< pixels of outline drawn around each glyph (0: none)
  Color outlineColor = Color::black();           ///< colour of that outline
  bool operator==(const GUIStyle&) const = default;
};

/// One recorded GUI call of a frame.
struct GuiDrawCommand {
  /// Which call made it.
  enum Kind { Label, Button, Texture };
  Kind kind = Label;    ///< the call
  Rect rect;            ///< GUI pixels, origin top left
  std::string text;     ///< label or button text (empty for pictures)
  std::string texture;  ///< resource name of the picture drawn, if any (the style's background otherwise)
  std::shared_ptr<engine::Texture> image;  ///< the picture of DrawTexture / a picture button (null otherwise)
  GUIStyle style;                          ///< the look it was drawn with
};

/// Immediate-mode GUI calls (use them from OnGUI).
namespace GUI {
/// The look of a plain button: centred white text, no background.
GUIStyle defaultButtonStyle();
/// The look of a plain label: white text from the upper left.
GUIStyle defaultLabelStyle();

/// A text button: true once, in the frame the primary pointer is released inside after being pressed inside.
bool Button(Rect rect, std::string_view text);
/// A text button with a style (its background is drawn stretched behind the text).
bool Button(Rect rect, std::string_view text, const GUIStyle& style);
/// A picture button: `image` stretched over the rectangle, drawn over the style's background.
bool Button(Rect rect, const std::shared_ptr<engine::Texture>& image, const GUIStyle& style);
/// A text label.
void Label(Rect rect, std::string_view text);
/// A text label with a style.
void Label(Rect rect, std::string_view text, const GUIStyle& style);
/// Draws `image` stretched over the rectangle, alpha-blended (null draws nothing, but is still recorded).
void DrawTexture(Rect rect, const std::shared_ptr<engine::Texture>& image);
}  // namespace GUI

/// Registers the scene-settable parts of a GUIStyle field as "<prefix>.font", "<prefix>.fontSize",
/// "<prefix>.textColor" and "<prefix>.background" (e.g. "pauseStyle.background").
template <class T>
void registerStyleFields(TypeBuilder<T>& b, const std::string& prefix, GUIStyle T::*member);

}  // namespace engine

#include "engine/reflection.h"

namespace engine {
template <class T>
void registerStyleFields(TypeBuilder<T>& b, const std::string& prefix, GUIStyle T::*member) {
  auto add = [&](const char* name, const FieldType* type, auto pick) {
    b.info().fields.push_back({prefix + "." + name, type, [member, pick](Component* c) -> void* {
                                 return pick(static_cast<T*>(c)->*member);
                               }});
  };
  add("font", fieldTypeOf<std::shared_ptr<Font>>(), [](GUIStyle& s) -> void* { return &s.font; });
  add("fontSize", fieldTypeOf<int>(), [](GUIStyle& s) -> void* { return &s.fontSize; });
  add("textColor", fieldTypeOf<Color>(), [](GUIStyle& s) -> void* { return &s.textColor; });
  add("background", fieldTypeOf<std::shared_ptr<engine::Texture>>(),
      [](GUIStyle& s) -> void* { return &s.background; });
}
}  // namespace engine
