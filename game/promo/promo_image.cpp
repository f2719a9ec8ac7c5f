/*
 * Looks up the object, then its component, with one error path for both: a missing object and an
 * object without a ScreenImage return null, so callers must test the result.
 */
#include "game/promo/promo_image.h"

#include <string>

#include "engine/debug.h"
#include "engine/game_object.h"

namespace promo {
engine::ScreenImage* imageOf(std::string_view objectName, std::string_view who) {
  engine::GameObject* go = engine::GameObject::Find(objectName);
  engine::ScreenImage* img = go ? go->GetComponent<engine::ScreenImage>() : nullptr;
  if (!img)
    engine::Debug::LogError(std::string(who) + ": the scene has no screen image \"" +
                            std::string(objectName) + "\"");
  return img;
}
}  // namespace promo
