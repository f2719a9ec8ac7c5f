/*
 * Gives the older screens image lookup, hit tests, key checks and the paging of a 3D row. place
 * stores what findImage returns, and pressed, tint and objectOf accept a null field, so callers
 * can go on without a missing picture. pageNext and pagePrev both change the caller's clickCount,
 * so one row needs one counter shared by both.
 */
#include "game/legacy/legacy_screen.h"

#include <cmath>

#include "engine/debug.h"
#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "game/state/screen_keys.h"

using namespace engine;

namespace legacy {

ScreenImage* findImage(std::string_view objectName, std::string_view who) {
  GameObject* go = GameObject::Find(objectName);
  ScreenImage* img = go ? go->GetComponent<ScreenImage>() : nullptr;
  if (!img)
    Debug::Log(std::string(who) + ": the scene has no screen image \"" + std::string(objectName) + "\"");
  return img;
}

void place(ImageRef& field, std::string_view objectName, float width, float height, std::string_view who) {
  field = findImage(objectName, who);
  if (field) field->pixelInset = Rect{0, 0, width, height};
}

bool pressed(const ImageRef& img, Vector2 p) { return img && img->screenRect().Contains(p); }

void tint(const ImageRef& img, const Color& c) {
  if (img) img->color = c;
}

GameObject* objectOf(const ImageRef& img) { return img ? img->gameObject() : nullptr; }

bool sceneListed(std::string_view name) {
  return !name.empty() && SceneManager::GetSceneByName(name).isValid();
}

float rowX(GameObject* row) { return row ? row->transform()->position().x : 0.0f; }

bool atZero(float x) { return std::fabs(x) < 1e-4f; }

bool backKey() { return screenKeys::back(); }
bool confirmKey() { return screenKeys::confirm(); }
bool nextKey() { return Input::GetKeyDown("Right") || Input::GetKeyDown("GamepadRight"); }
bool prevKey() { return Input::GetKeyDown("Left") || Input::GetKeyDown("GamepadLeft"); }

}  // namespace legacy

namespace legacy {

void pageNext(GameObject* row, int& clickCount, int increase, float time) {
  ++clickCount;
  // At x 0 an old count is dropped: with increase 100 the row gets count 1 and heads for −100, and
  // the next step from there gives count 2 and −200.
  const float x = rowX(row);
  if (atZero(x)) clickCount = 1;
  if (row && std::fabs(x + 300.0f) >= 1e-4f)
    Tween::MoveTo(row, {.x = static_cast<float>(-clickCount * increase), .time = time});
}

void pagePrev(GameObject* row, int& clickCount, int increase, float time) {
  const float x = rowX(row);
  // A missing row also reads as x 0; either way clickCount stays untouched.
  if (!row || atZero(x)) return;
  // From −200 with count 2 and increase 100, the count becomes 1 and the target −100; the next
  // step makes it 0 and the target exactly 0.
  --clickCount;
  const float to =
      clickCount <= 0 ? static_cast<float>(clickCount * increase) : x + static_cast<float>(increase);
  Tween::MoveTo(row, {.x = to, .time = time});
}

}  // namespace legacy
