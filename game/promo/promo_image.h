#pragma once
// Finding the screen image of a named scene object, with one clear line when the scene lacks it.

#include <string_view>

#include "engine/screen_image.h"

namespace promo {
/// The ScreenImage of the active object `objectName`, or null with one error line naming `who`.
engine::ScreenImage* imageOf(std::string_view objectName, std::string_view who);
}  // namespace promo
