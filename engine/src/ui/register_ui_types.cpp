// The UI module's component types and their scene fields.

#include "engine/reflection.h"
#include "engine/screen_image.h"
#include "engine/screen_text.h"
#include "tween/tween_system.h"
#include "ui/register_ui.h"

namespace engine {

// Ties the field names used in scenes to the members of the two screen components, then makes both
// kinds reachable by fade tweens. The second half needs a current tween system and otherwise has
// no effect.
void registerUiTypes(TypeRegistry& r) {
  r.add<ScreenImage>("ScreenImage")
      .field("texture", &ScreenImage::texture)
      .field("color", &ScreenImage::color)
      .field("pixelInset", &ScreenImage::pixelInset);
  r.add<ScreenText>("ScreenText")
      .field("text", &ScreenText::text)
      .field("font", &ScreenText::font)
      .field("fontSize", &ScreenText::fontSize)
      .field("color", &ScreenText::color)
      .field("pixelOffset", &ScreenText::pixelOffset)
      .field("anchor", &ScreenText::anchor)
      .field("alignment", &ScreenText::alignment);
  // The accessor reads and writes color.a, so a fade changes the same member that the "color"
  // field sets.
  TweenSystem::registerFadeable(colorAlphaOf<ScreenImage>());
  TweenSystem::registerFadeable(colorAlphaOf<ScreenText>());
}

}  // namespace engine
