#pragma once
// What the older screens share: images found by object name, sized from their
// lower-left corner, tapped by their on-screen rectangle, tinted when pressed,
// and the scrolling row of 3D pages the bike and level lists move along x.
// A missing image is logged once when the screen looks it up and then skipped,
// so a scene without one of its pictures still answers its other buttons.

#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/screen_image.h"

namespace legacy {

using ImageRef = engine::Ref<engine::ScreenImage>;

/// The screen image on the active object `objectName`, or null with one log line naming `who`.
engine::ScreenImage* findImage(std::string_view objectName, std::string_view who);
/// Finds `objectName` into `field` and gives it the pixel inset (0, 0, width, height).
void place(ImageRef& field, std::string_view objectName, float width, float height, std::string_view who);
/// True when `img` exists and its on-screen rectangle holds `p` (screen pixels, origin lower left).
bool pressed(const ImageRef& img, engine::Vector2 p);
/// Tints a pressed button (null-safe).
void tint(const ImageRef& img, const engine::Color& c);
/// The object behind an image field, or null.
engine::GameObject* objectOf(const ImageRef& img);

/// True when the scene list holds `name`.
bool sceneListed(std::string_view name);

/// The x of a row object's world position, 0 when there is no row.
float rowX(engine::GameObject* row);
/// True when x rests at 0 (a finished move lands on its target exactly; the margin covers float noise).
bool atZero(float x);

/// Escape or the gamepad's B: the screen's way back.
bool backKey();
/// Enter or the gamepad's A: the screen's main action.
bool confirmKey();
/// Right arrow or the gamepad's right: the next page of a row.
bool nextKey();
/// Left arrow or the gamepad's left: the previous page of a row.
bool prevKey();

}  // namespace legacy

namespace legacy {
/// One step on along a row that rests at x = −clickCount × increase: clickCount + 1 (1 when the row is at
/// x 0), then, unless the row is at x −300, a move-to on its x taking `time` seconds.
void pageNext(engine::GameObject* row, int& clickCount, int increase, float time);
/// One step back: when the row is not at x 0, clickCount − 1 and a move-to on its x, to clickCount ×
/// increase once clickCount is 0 or less, else to the row's x + increase. At x 0 nothing moves.
void pagePrev(engine::GameObject* row, int& clickCount, int increase, float time);
}  // namespace legacy
